// The program entry of both builds: the application object, Qt's Russian
// translation, the five windows in their order, the message loop.

#include "core/ProgramState.h"
#include "platform/FontConfigurationLoad.h"
#include "ui/widgets/ApplicationFont.h"
#include "ui/forms/Unit1.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>

namespace {

// Qt's own texts («Отмена», «Открыть») from the installed translations, or
// from "translations" beside the program in a portable installation.
void InstallRussianTranslation(QApplication& app, QTranslator& translator)
{
    const QStringList folders{QCoreApplication::applicationDirPath() + QStringLiteral("/translations"),
                              QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
    for (const QString& folder : folders) {
        if (translator.load(QStringLiteral("qtbase_ru"), folder)) {
            app.installTranslator(&translator);
            return;
        }
    }
}

} // namespace

int main(int argc, char* argv[])
{
    Platform::FontConfigurationLoad fonts;
    // Layouts are designed at 96 dpi; Qt scales them to the screen exactly.
    QApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zevra"));
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));

    QTranslator translator;
    InstallRussianTranslation(app, translator);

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
