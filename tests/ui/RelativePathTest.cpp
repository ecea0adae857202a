// A document named on the command line relative to the current folder:
// opening it enters its folder, after which Save, Compile and the batch
// commands must still reach the file that was opened and no other.
#include "support/UiTestSupport.h"

#include "ui/editor/EditorText.h"
#include "ui/widgets/ConsoleProcessComponent.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStatusBar>
#include <QToolButton>

#include <memory>
#include <string>
#include <vector>

namespace {

using TestSupport::ReadBytes;
using TestSupport::WriteBytes;

// Stands in for the console process and launches nothing: Start() appends the command line set
// last to a vector that the test owns and reads afterwards. The recorder keeps a reference to that
// vector, not a copy.
class StartRecorder : public Platform::ConsoleProcess {
public:
    explicit StartRecorder(std::vector<std::string>& starts) : starts_(starts) {}
    void SetCommandLine(const std::string& line) override { line_ = line; }
    std::string CommandLine() const override { return line_; }
    void Start() override { starts_.push_back(line_); }
    void WaitForEnd() override {}
    // Zero without any run, so code that asks sees a command that succeeded.
    std::optional<int> ExitStatus() const override { return 0; }

private:
    std::vector<std::string>& starts_;
    std::string line_;
};

// One row of the table below. The argument is relative to startFolder, while the other paths are
// relative to the test's folder.
struct RelativeCase {
    const char* label;
    const char* startFolder; // where the program starts, in the test's folder
    const char* argument;    // the document as the command line names it
    const char* realFile;    // the file that argument names, in the test's folder
    // An empty string means that the case has no decoy; the test checks for that before it writes
    // or reads one.
    const char* decoy;       // a file of the same name that must stay as it is
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RelativeCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const RelativeCase& c, std::ostream* out)
{
    *out << c.argument << " from " << c.startFolder;
}

class RelativePathTest : public TestSupport::WindowsFixture,
                         public ::testing::WithParamInterface<RelativeCase> {
protected:
    QString InFolder(const char* relative) const
    {
        // cleanPath removes "." and ".." from the text alone and does not follow links, so a start
        // folder of "." gives the test's folder itself.
        return QDir::cleanPath(documentFolder.path() + QStringLiteral("/") + QString::fromUtf8(relative));
    }

    // The folders and files of every case: a decoy wherever a wrong reading
    // of the name would land.
    void MakeFolders()
    {
        QDir root(documentFolder.path());
        // mkpath creates the parents too: "sub/sub" also makes "sub".
        for (const char* folder : {"sub/sub", "x/y", "Папка", "real/deep"})
            ASSERT_TRUE(root.mkpath(QString::fromUtf8(folder)));
#ifndef _WIN32
        // Through this link "link/../b.cpp" is real/b.cpp to the file system, but b.cpp to code
        // that shortens the text of the path. On Windows QFile::link makes a shortcut file, which
        // cannot stand inside a path.
        ASSERT_TRUE(QFile::link(InFolder("real/deep"), InFolder("link")));
#endif
    }
};

TEST_P(RelativePathTest, SaveCompileAndTheBatchCommandsReachTheOpenedFile)
{
    const RelativeCase& c = GetParam();
    MakeFolders();
    const std::string original = "int main() { return 1; }\r\n";
    const std::string decoyText = "// another file\r\n";
    WriteBytes(InFolder(c.realFile), original);
    if (*c.decoy != '\0')
        WriteBytes(InFolder(c.decoy), decoyText);
    // Must come before Start(), because the argument is resolved against the current folder.
    ASSERT_TRUE(QDir::setCurrent(InFolder(c.startFolder)));

    Start({QString::fromUtf8(c.argument)});
    // The decoy holds different text, so opening the wrong file already stops the test here.
    ASSERT_EQ(Ui::WholeText(Form1->SynEdit1), "int main() { return 1; }");
    const QFileInfo opened(QString::fromStdString(Form1->State().FilePath));
    EXPECT_TRUE(opened.isAbsolute()) << Form1->State().FilePath;
    // Canonical paths resolve links, so a document opened through "link" compares equal to the
    // file in real/deep.
    EXPECT_EQ(opened.canonicalFilePath(), QFileInfo(InFolder(c.realFile)).canonicalFilePath());
    EXPECT_EQ(Form1->windowTitle(), QString::fromStdString(Form1->State().FilePath));
    // From here on the argument would mean something else: after entering "sub", the name
    // "sub/a.cpp" would lead to sub/sub/a.cpp, which is that case's decoy.
    EXPECT_EQ(QDir::currentPath(), QFileInfo(InFolder(c.realFile)).canonicalPath());

    // Save.
    Ui::SetWholeText(Form1->SynEdit1, "int main() { return 2; }");
    // Each stage puts its own number into the program, so the check after it cannot pass on bytes
    // left by the stage before.
    Form1->SpeedButton4->click();
    EXPECT_EQ(ReadBytes(InFolder(c.realFile)), "int main() { return 2; }\r\n");

    // Compile, and the two batch commands.
    std::vector<std::string> starts;
    // Installed before the first compile, so that no real compiler or console is started.
    Form1->ProcessUTF8_1->SetImplementation(std::make_unique<StartRecorder>(starts));
    Ui::SetWholeText(Form1->SynEdit1, "int main() { return 3; }");
    Form1->SpeedButton1->click();
    EXPECT_EQ(ReadBytes(InFolder(c.realFile)), "int main() { return 3; }\r\n");
    ASSERT_FALSE(starts.empty()) << Form1->StatusBar1->currentMessage().toStdString();
    const QString baseName = QFileInfo(InFolder(c.realFile)).completeBaseName();
    // The output is named without a folder, so it lands beside the source just because the current
    // folder, checked next, is the document's.
    EXPECT_NE(starts.front().find(" -o " + baseName.toStdString() + ".exe"), std::string::npos) << starts.front();
    EXPECT_EQ(QDir::currentPath(), QFileInfo(InFolder(c.realFile)).canonicalPath());

    Ui::SetWholeText(Form1->SynEdit1, "int main() { return 4; }");
    Form1->SpeedButton8->click();
    Form1->MenuItem(QStringLiteral("MenuItem57"))->trigger();
    // Read after both batch commands, so this shows that the pair saved the new text, not which of
    // the two did.
    EXPECT_EQ(ReadBytes(InFolder(c.realFile)), "int main() { return 4; }\r\n");
    const QString folder = QFileInfo(InFolder(c.realFile)).absolutePath() + QStringLiteral("/");
    const QString compileRun = QString::fromStdString(Form1->State().CompileRunBatName);
    const QString run = QString::fromStdString(Form1->State().RunBatName);
    EXPECT_TRUE(QFile::exists(folder + compileRun));
    EXPECT_TRUE(QFile::exists(folder + run));

    if (*c.decoy != '\0')
        EXPECT_EQ(ReadBytes(InFolder(c.decoy)), decoyText) << "a file of the same name was written";
    EXPECT_TRUE(errors->messages.isEmpty()) << errors->messages.join(QStringLiteral("\n")).toStdString();
}

// A decoy lies where the argument would lead if it were resolved a second time or shortened as
// text. For UpOneFolder, "../a.cpp" from x/y is x/a.cpp; resolved again from x it would be a.cpp.
INSTANTIATE_TEST_SUITE_P(
    Names, RelativePathTest,
    ::testing::Values(
        RelativeCase{"IntoASubfolder", ".", "sub/a.cpp", "sub/a.cpp", "sub/sub/a.cpp"},
        RelativeCase{"UpOneFolder", "x/y", "../a.cpp", "x/a.cpp", "a.cpp"},
        RelativeCase{"DotFirst", "sub", "./a.cpp", "sub/a.cpp", "sub/sub/a.cpp"},
        RelativeCase{"Cyrillic", ".", "./Папка/../Папка/программа.cpp", "Папка/программа.cpp", ""}
#ifndef _WIN32
        ,
        RelativeCase{"ThroughALinkedFolder", ".", "link/a.cpp", "real/deep/a.cpp", "a.cpp"},
        RelativeCase{"UpFromALinkedFolder", ".", "link/../b.cpp", "real/b.cpp", "b.cpp"}
#endif
        ),
    [](const ::testing::TestParamInfo<RelativeCase>& info) { return std::string(info.param.label); });

} // namespace
