// Where gcc.ini, key_ccpp.ini and first.cpp live when the program's folder
// cannot be written (a system-wide installation): a per-user folder "Zevra"
// in the home folder, made on first use and given the installed defaults,
// never replacing a file already there. Root writes everywhere, so these
// tests run as an ordinary user.

#include "support/UiTestSupport.h"

#include "core/settings/ConfigFolder.h"
#include "ui/editor/EditorText.h"
#include "ui/editor/SynCompletion.h"
#include "ui/forms/Unit2.h"
#include "ui/forms/Unit4.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

namespace {

using TestSupport::ReadBytes;
using TestSupport::WriteBytes;

constexpr QFileDevice::Permissions kReadOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup |
    QFileDevice::ReadOther | QFileDevice::ExeOther;

// An installation's layout in the temporary folder: <root>/bin/zevra, the
// defaults in <root>/share/zevra/, and the home folder <root>/home.
class LinuxPerUserFolderTest : public TestSupport::WindowsFixture {
protected:
    void SetUp() override
    {
        WindowsFixture::SetUp();
        root = exeFolder.path();
        for (const char* folder : {"bin", "share/zevra", "home"})
            ASSERT_TRUE(QDir(root).mkpath(QString::fromLatin1(folder)));
        savedHome = qgetenv("HOME");
        qputenv("HOME", Home().toUtf8());
    }
    void TearDown() override
    {
        WindowsFixture::TearDown();
        qputenv("HOME", savedHome);
        for (const QString& folder : {Bin(), Home()})
            QFile::setPermissions(folder, kReadOnlyFolder | QFileDevice::WriteOwner);
    }

    QString Bin() const { return root + QStringLiteral("/bin/"); }
    QString Defaults() const { return root + QStringLiteral("/share/zevra/"); }
    QString Home() const { return root + QStringLiteral("/home"); }
    QString UserFolder() const { return Home() + QStringLiteral("/Zevra/"); }
    static void CloseFolder(const QString& folder) { ASSERT_TRUE(QFile::setPermissions(folder, kReadOnlyFolder)); }

    void StartInstalled()
    {
        state = {};
        CreateApplicationWindows(state, Bin() + QStringLiteral("zevra"), {});
    }
    void Restart()
    {
        DestroyApplicationWindows();
        StartInstalled();
    }
    QString Status() const { return Form1->StatusBar1->currentMessage(); }
    QStringList UserFiles() const { return QDir(UserFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    // The settings window's "Встроенный MINGW" and "Сохранить".
    static void SaveBuiltInToolchain()
    {
        TestSupport::WhenDialogShown([](QDialog*) {
            for (int round = 0; round < 1000 && !Form2->isActiveWindow(); ++round)
                QCoreApplication::processEvents(QEventLoop::AllEvents);
            QTest::mouseClick(Form2->RadioButton6, Qt::LeftButton);
            QTest::mouseClick(Form2->Button3, Qt::LeftButton);
            Form2->close();
        });
        Form1->SpeedButton9->click();
    }
    // The keyword window: add word, "Сохранить", "Выход".
    static void AddKeyword(const QString& word)
    {
        TestSupport::WhenDialogShown([word](QDialog*) {
            QApplication::processEvents();
            Form4->Edit1->setText(word);
            QTest::mouseClick(Form4->Button3, Qt::LeftButton);
            QTest::mouseClick(Form4->Button2, Qt::LeftButton);
            QTest::mouseClick(Form4->Button5, Qt::LeftButton);
        });
        Form1->MenuItem54Click();
    }

    QString root;
    QByteArray savedHome;
};

TEST_F(LinuxPerUserFolderTest, ReadOnlyProgramFolderKeepsTheThreeFilesInTheUserFolder)
{
    if (TestSupport::RerunAsOrdinaryUser())
        return;
    const std::string keywords = "cout\r\ncin\r\n";
    const std::string settings = "[System]\r\nDirGCC=\r\nactiv_compil=1\r\n";
    WriteBytes(Defaults() + QStringLiteral("key_ccpp.ini"), keywords);
    WriteBytes(Defaults() + QStringLiteral("gcc.ini"), settings);
    CloseFolder(Bin());

    StartInstalled();
    EXPECT_EQ(state.ConfigDir, UserFolder().toStdString());
    EXPECT_EQ(state.ExeDir, Bin().toStdString());
    EXPECT_EQ(Status(), QStringLiteral("Папка программы закрыта для записи: настройки, список ключевых слов и пример "
                                       "first.cpp хранятся в папке \"%1/Zevra\".").arg(Home()));
    EXPECT_EQ(ReadBytes(UserFolder() + QStringLiteral("key_ccpp.ini")), keywords);
    EXPECT_EQ(ReadBytes(UserFolder() + QStringLiteral("gcc.ini")), settings);
    EXPECT_EQ(Form1->SynCompletion1->ItemList(), (QStringList{"cout", "cin"}));
    EXPECT_EQ(state.ToolchainMode, 1);

    // The sample, the settings and the keyword list are all written there.
    Form1->SpeedButton10->click();
    EXPECT_EQ(state.FilePath, (UserFolder() + QStringLiteral("first.cpp")).toStdString());
    EXPECT_EQ(state.FileDir, UserFolder().toStdString());
    EXPECT_FALSE(Ui::WholeText(Form1->SynEdit1).empty());
    SaveBuiltInToolchain();
    AddKeyword(QStringLiteral("endl"));
    EXPECT_TRUE(errors->messages.isEmpty()) << errors->messages.join('\n').toStdString();
    EXPECT_EQ(UserFiles(), (QStringList{"first.cpp", "gcc.ini", "key_ccpp.ini"}));
    EXPECT_TRUE(QDir(Bin()).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // The next start reads them back and says nothing about the folder.
    const std::string sample = ReadBytes(UserFolder() + QStringLiteral("first.cpp"));
    Restart();
    EXPECT_EQ(Status(), QString());
    EXPECT_EQ(state.ToolchainMode, 2);
    EXPECT_EQ(state.DirGCC, (Bin() + QStringLiteral("MinGW")).toStdString());
    EXPECT_EQ(Form1->SynCompletion1->ItemList(), (QStringList{"cout", "cin", "endl"}));
    Form1->SpeedButton10->click();
    EXPECT_EQ(ReadBytes(UserFolder() + QStringLiteral("first.cpp")), sample);
    EXPECT_TRUE(errors->messages.isEmpty()) << errors->messages.join('\n').toStdString();
}

TEST_F(LinuxPerUserFolderTest, FilesAlreadyInTheUserFolderAreNeverReplaced)
{
    if (TestSupport::RerunAsOrdinaryUser())
        return;
    ASSERT_TRUE(QDir().mkpath(UserFolder()));
    const std::string ownSettings = "[System]\r\nDirGCC=/opt/teacher\r\nactiv_compil=3\r\n";
    WriteBytes(UserFolder() + QStringLiteral("gcc.ini"), ownSettings);
    WriteBytes(UserFolder() + QStringLiteral("key_ccpp.ini"), "mine\r\n");
    WriteBytes(Defaults() + QStringLiteral("gcc.ini"), "[System]\r\nDirGCC=\r\nactiv_compil=1\r\n");
    WriteBytes(Defaults() + QStringLiteral("key_ccpp.ini"), "cout\r\n");
    // A read-only share with the teacher's own sample beside the program: it
    // comes before the installed defaults.
    WriteBytes(Bin() + QStringLiteral("first.cpp"), "// teacher\r\n");
    WriteBytes(Defaults() + QStringLiteral("first.cpp"), "// installed\r\n");
    CloseFolder(Bin());

    StartInstalled();
    EXPECT_EQ(Status(), QString()); // the folder was there already
    EXPECT_EQ(ReadBytes(UserFolder() + QStringLiteral("gcc.ini")), ownSettings);
    EXPECT_EQ(ReadBytes(UserFolder() + QStringLiteral("key_ccpp.ini")), "mine\r\n");
    EXPECT_EQ(ReadBytes(UserFolder() + QStringLiteral("first.cpp")), "// teacher\r\n");
    EXPECT_EQ(state.DirGCC, "/opt/teacher");
    EXPECT_EQ(state.ToolchainMode, 3);
    EXPECT_EQ(Form1->SynCompletion1->ItemList(), QStringList{"mine"});
    EXPECT_TRUE(errors->messages.isEmpty());
}

TEST_F(LinuxPerUserFolderTest, UserFolderThatCannotBeMadeIsNamedOnceAndTheEditorStaysUsable)
{
    if (TestSupport::RerunAsOrdinaryUser())
        return;
    const std::string settings = "[System]\r\nDirGCC=/opt/school\r\nactiv_compil=3\r\n";
    WriteBytes(Bin() + QStringLiteral("gcc.ini"), settings);
    // The teacher's file on a share: the pupil may read it, not write it.
    ASSERT_TRUE(QFile::setPermissions(Bin() + QStringLiteral("gcc.ini"),
                                      QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    CloseFolder(Bin());
    CloseFolder(Home());

    StartInstalled();
    EXPECT_EQ(Status(), QStringLiteral("Не удалось создать папку \"%1/Zevra\": нет доступа. Настройки и список ключевых "
                                       "слов нельзя будет сохранить.").arg(Home()));
    EXPECT_TRUE(errors->messages.isEmpty());
    EXPECT_EQ(state.ConfigDir, Bin().toStdString()); // the teacher's settings are still read
    EXPECT_EQ(state.DirGCC, "/opt/school");
    Ui::SetWholeText(Form1->SynEdit1, "int main() {}");
    EXPECT_EQ(Ui::WholeText(Form1->SynEdit1), "int main() {}");

    // Saving the settings fails with its own message and changes nothing.
    SaveBuiltInToolchain();
    EXPECT_EQ(errors->messages.size(), 1);
    EXPECT_EQ(ReadBytes(Bin() + QStringLiteral("gcc.ini")), settings);
    EXPECT_FALSE(QDir(UserFolder()).exists());
}

// Run by anyone, root included: a folder that can be written stays the home
// of the three files, and nothing is copied into it or made elsewhere.
TEST_F(LinuxPerUserFolderTest, WritableProgramFolderStaysTheHomeOfTheFiles)
{
    WriteBytes(Defaults() + QStringLiteral("key_ccpp.ini"), "cout\r\n");
    StartInstalled();
    EXPECT_EQ(state.ConfigDir, Bin().toStdString());
    EXPECT_EQ(Status(), QString());
    EXPECT_FALSE(QDir(UserFolder()).exists());
    EXPECT_TRUE(QDir(Bin()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(Form1->SynCompletion1->ItemList(), QStringList{QString()});
    Form1->SpeedButton10->click();
    EXPECT_TRUE(QFile::exists(Bin() + QStringLiteral("first.cpp")));
}

} // namespace
