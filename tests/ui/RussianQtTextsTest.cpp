// Qt's own dialogs in Russian: the system locale that the file dialog's sizes
// and dates use, whatever the environment says, and the texts that Qt's
// Russian translation lacks.

#include "ui/widgets/RussianQtTexts.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLibraryInfo>
#include <QLocale>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct QtText {
    const char* context;
    const char* source;
    const char* disambiguation;
    const char* russian;
};

// What Qt 6 asks for, with its disambiguations.
const QtText kSupplied[] = {
    {"QAbstractFileIconProvider", "Folder", "All other platforms", "Папка"},
    {"QAbstractFileIconProvider", "File Folder", "Match Windows Explorer", "Папка с файлами"},
    {"QAbstractFileIconProvider", "Drive", nullptr, "Диск"},
    {"QAbstractFileIconProvider", "File", nullptr, "Файл"},
    {"QAbstractFileIconProvider", "Shortcut", "All other platforms", "Ярлык"},
    {"QAbstractFileIconProvider", "Alias", "macOS Finder", "Псевдоним"},
    {"QAbstractFileIconProvider", "Unknown", nullptr, "Неизвестный"},
};

TEST(MissingQtTextsTest, SuppliesTheFileTypesAndLeavesEverythingElseToQtsTranslation)
{
    const Ui::MissingQtTexts texts;
    EXPECT_FALSE(texts.isEmpty());
    for (const QtText& text : kSupplied)
        EXPECT_EQ(texts.translate(text.context, text.source, text.disambiguation).toStdString(), text.russian)
            << text.context << " " << text.source;
    EXPECT_TRUE(texts.translate("QFileDialog", "Folder").isEmpty());
    EXPECT_TRUE(texts.translate("QPlatformTheme", "Cancel").isEmpty());
    EXPECT_TRUE(texts.translate("QAbstractFileIconProvider", "folder").isEmpty());
    EXPECT_TRUE(texts.translate(nullptr, "Folder").isEmpty());
    EXPECT_TRUE(texts.translate("QAbstractFileIconProvider", nullptr).isEmpty());
}

// Both translators as the program installs them: the file dialog's model
// and icon provider speak Russian for folders, links and the column titles.
TEST(MissingQtTextsTest, FileDialogsTypesAndColumnsAreRussianWithQtsTranslation)
{
    // Where the program finds it: beside the program (the Windows build), or Qt's own folder.
    QTranslator qtTexts;
    ASSERT_TRUE(qtTexts.load(QStringLiteral("qtbase_ru"), QCoreApplication::applicationDirPath() + QStringLiteral("/translations")) ||
                qtTexts.load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        << "qtbase_ru.qm (qt6-translations-l10n)";
    Ui::MissingQtTexts missing;
    QCoreApplication::installTranslator(&qtTexts);
    QCoreApplication::installTranslator(&missing);

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QFile::link(folder.filePath(QStringLiteral("nowhere")), folder.filePath(QStringLiteral("link"))));
    const QFileIconProvider provider;
    const QString folderType = provider.type(QFileInfo(folder.path()));
    const QString linkType = provider.type(QFileInfo(folder.filePath(QStringLiteral("link"))));
    QFileSystemModel model;
    const QString nameColumn = model.headerData(0, Qt::Horizontal).toString();
    const QString typeColumn = model.headerData(2, Qt::Horizontal).toString();

    QCoreApplication::removeTranslator(&missing);
    QCoreApplication::removeTranslator(&qtTexts);
#ifdef Q_OS_WIN
    EXPECT_EQ(folderType.toStdString(), "Папка с файлами");
    (void)linkType; // a link there is a shortcut file that Qt reads through
#else
    EXPECT_EQ(folderType.toStdString(), "Папка");
    EXPECT_EQ(linkType.toStdString(), "Ярлык");
#endif
    EXPECT_EQ(nameColumn.toStdString(), "Имя");
    EXPECT_EQ(typeColumn.toStdString(), "Тип");
}

#ifndef Q_OS_WIN
// A fresh Debian sets no locale, a school machine may run in English: the
// test binary is started again under each such environment (its main calls
// UseRussianSystemLocale first, as the program's does) and there the file
// dialog's sizes and dates are Russian while the environment, which the
// consoles inherit, is exactly what it was.
struct EnvironmentCase {
    const char* name;
    const char* lcAll; // nullptr: unset
    const char* lang;
};

class RussianSystemLocaleTest : public ::testing::TestWithParam<EnvironmentCase> {};

void ExpectRussianSystemLocaleAndUnchangedEnvironment(const char* lcAll, const char* lang)
{
    const QLocale system = QLocale::system();
    const std::string size = system.formattedDataSize(144).toStdString();
    const std::string date = system.toString(QDate(2027, 1, 4), QLocale::ShortFormat).toStdString();
    const char* nowLcAll = std::getenv("LC_ALL");
    const char* nowLang = std::getenv("LANG");
    bool ok = system.language() == QLocale::Russian && size == "144 байты" && date == "04.01.2027";
    ok = ok && (lcAll == nullptr ? nowLcAll == nullptr : nowLcAll != nullptr && std::string(nowLcAll) == lcAll);
    ok = ok && (lang == nullptr ? nowLang == nullptr : nowLang != nullptr && std::string(nowLang) == lang);
    std::fprintf(stderr, "system %s, size \"%s\", date \"%s\", LC_ALL=%s, LANG=%s\n",
                 system.name().toStdString().c_str(), size.c_str(), date.c_str(), nowLcAll ? nowLcAll : "(unset)",
                 nowLang ? nowLang : "(unset)");
    // The child ends here at once: it is a copy of the test process, whose
    // application object and fonts are never torn down, so the leak check
    // of a sanitizer build would report them as the child's.
    std::fflush(stderr);
    std::_Exit(ok ? 0 : 1);
}

void SetOrUnset(const char* name, const char* value)
{
    if (value)
        ::setenv(name, value, 1);
    else
        ::unsetenv(name);
}

TEST_P(RussianSystemLocaleTest, FileDialogsSizesAndDatesAreRussianAndTheEnvironmentStays)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const EnvironmentCase& environment = GetParam();
    const char* oldLcAll = std::getenv("LC_ALL");
    const char* oldLang = std::getenv("LANG");
    const std::string savedLcAll = oldLcAll ? oldLcAll : "";
    const std::string savedLang = oldLang ? oldLang : "";
    SetOrUnset("LC_ALL", environment.lcAll);
    SetOrUnset("LANG", environment.lang);
    EXPECT_EXIT(ExpectRussianSystemLocaleAndUnchangedEnvironment(environment.lcAll, environment.lang),
                ::testing::ExitedWithCode(0), "system ru_RU");
    SetOrUnset("LC_ALL", oldLcAll ? savedLcAll.c_str() : nullptr);
    SetOrUnset("LANG", oldLang ? savedLang.c_str() : nullptr);
}

INSTANTIATE_TEST_SUITE_P(Environments, RussianSystemLocaleTest,
                         ::testing::Values(EnvironmentCase{"NoLocaleAtAll", nullptr, nullptr},
                                           EnvironmentCase{"EnglishLang", nullptr, "en_US.UTF-8"},
                                           EnvironmentCase{"GermanLcAllOverEnglishLang", "de_DE.UTF-8", "en_US.UTF-8"},
                                           EnvironmentCase{"PlainC", "C", "C"}),
                         [](const auto& info) { return std::string(info.param.name); });
#endif

} // namespace
