// The program entry of both builds: the application object, Qt's own texts
// in Russian, the five windows in their order, the message loop. The font
// configuration and the session bus are made ready on threads meanwhile.

#include "core/ProgramState.h"
#include "platform/FontConfigurationLoad.h"
#include "ui/widgets/ApplicationFont.h"
#include "ui/widgets/RussianQtTexts.h"
#include "ui/widgets/SessionBusConnection.h"
#include "ui/forms/Unit1.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>

int main(int argc, char* argv[])
{
    Ui::UseRussianSystemLocale(); // before any thread: it sets and restores a variable
    Platform::FontConfigurationLoad fonts;
    const Ui::SessionBusConnection sessionBus;
    // Layouts are designed at 96 dpi; Qt scales them to the screen exactly.
    QApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zevra"));
    Ui::InstallRussianQtTexts(app);

    fonts.Wait(); // the first font is asked for below
    Ui::ApplyApplicationFont();

    Routines::ProgramState state;
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    CreateApplicationWindows(state, QDir::toNativeSeparators(QCoreApplication::applicationFilePath()), arguments);
    Form1->showMaximized();
    const QString recovered = Form1->TakeRecoveryReport(Form1->RecoveryFolders());
    if (!recovered.isEmpty())
        QMessageBox::information(Form1, QStringLiteral("Zevra"), recovered);

    const int result = app.exec();
    DestroyApplicationWindows();
    return result;
}
