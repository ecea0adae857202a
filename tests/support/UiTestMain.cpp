// One QApplication for the whole window-test binary, on the offscreen
// platform unless another one is asked for, with Qt's own file dialogs.

#include <gmock/gmock.h>

#include "ui/widgets/ApplicationFont.h"
#include "ui/widgets/RussianQtTexts.h"

#include <QApplication>
#include <QLocale>

#include <cstdlib>

int main(int argc, char** argv)
{
    Ui::UseRussianSystemLocale(); // as the program's entry does
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's own file dialogs, which the tests answer through their objects;
    // the program itself shows the system's dialogs where there are any.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zevra"));
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    Ui::ApplyApplicationFont();
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
