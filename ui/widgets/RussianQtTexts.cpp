#include "ui/widgets/RussianQtTexts.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace Ui {
namespace {

struct MissingText {
    const char* context;
    const char* source;
    const char* russian;
};

// The file types of Qt 6's file-icon provider (the "Type" column of the file
// dialog and its tool tips), in the words of the dialog's own translation.
constexpr MissingText kMissingTexts[] = {
    {"QAbstractFileIconProvider", "Folder", "Папка"},
    {"QAbstractFileIconProvider", "File Folder", "Папка с файлами"},
    {"QAbstractFileIconProvider", "Drive", "Диск"},
    {"QAbstractFileIconProvider", "File", "Файл"},
    {"QAbstractFileIconProvider", "Shortcut", "Ярлык"},
    {"QAbstractFileIconProvider", "Alias", "Псевдоним"},
    {"QAbstractFileIconProvider", "Unknown", "Неизвестный"},
};

} // namespace

void UseRussianSystemLocale()
{
#ifdef Q_OS_WIN
    // Windows: Qt asks the system for the user's settings, not the
    // environment; the program's own dialogs there are the system's.
#else
    // LC_ALL outranks every other variable; Qt reads the variables on the
    // first question about the system's locale and keeps the answer.
    const char* own = std::getenv("LC_ALL");
    const std::optional<std::string> saved = own ? std::optional<std::string>(own) : std::nullopt;
    ::setenv("LC_ALL", "ru_RU.UTF-8", 1);
    (void)QLocale::system();
    if (saved)
        ::setenv("LC_ALL", saved->c_str(), 1);
    else
        ::unsetenv("LC_ALL");
#endif
}

void InstallRussianQtTexts(QApplication& app)
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    auto* qtTexts = new QTranslator(&app);
    const QStringList folders{QCoreApplication::applicationDirPath() + QStringLiteral("/translations"),
                              QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
    for (const QString& folder : folders) {
        if (qtTexts->load(QStringLiteral("qtbase_ru"), folder)) {
            QCoreApplication::installTranslator(qtTexts);
            break;
        }
    }
    // Installed last, asked first.
    QCoreApplication::installTranslator(new MissingQtTexts(&app));
}

QString MissingQtTexts::translate(const char* context, const char* sourceText, const char* /*disambiguation*/,
                                  int /*n*/) const
{
    if (context == nullptr || sourceText == nullptr)
        return {};
    for (const MissingText& text : kMissingTexts)
        if (std::strcmp(text.context, context) == 0 && std::strcmp(text.source, sourceText) == 0)
            return QString::fromUtf8(text.russian);
    return {};
}

bool MissingQtTexts::isEmpty() const
{
    return false;
}

} // namespace Ui
