// An untitled document gets a name before a build, and a typed name without
// extension gets the kind's: through the real buttons, with answered file
// dialogs and a recording process.

#include "support/UiTestSupport.h"

#include "ui/editor/EditorText.h"
#include "ui/widgets/ConsoleProcessComponent.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QToolButton>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Routines::DocumentKind;
using TestSupport::ReadBytes;

using TestSupport::AnswerFileDialog;

// Runs the save and build commands on a short program and checks which name the document ends up
// with, what was written and what was started. SetUp swaps in a process that records its lines in
// starts, makes a work folder whose name has a blank and Cyrillic letters, and fills the editor.
// The tests arrange the answer to the save dialog first, then click, and then compare
// state.FilePath, the files and the recorded lines.
class NamingTest : public TestSupport::WindowsFixture {
protected:
    // Start() has to come before anything that touches Form1. The folder is checked with ASSERT
    // because a fatal failure in SetUp keeps the test body from running without it.
    void SetUp() override
    {
        WindowsFixture::SetUp();
        Start();
        Form1->ProcessUTF8_1->SetImplementation(std::make_unique<TestSupport::LineRecordingProcess>(starts));
        folder = TempPath(QStringLiteral("Работы 7Б"));
        ASSERT_TRUE(QDir().mkpath(folder));
        Ui::SetWholeText(Form1->SynEdit1, "int main() { return 0; }");
    }
    // Uses the platform's separators, since the result is compared as plain text with the stored
    // path and the window title.
    QString InFolder(const QString& name) const { return QDir::toNativeSeparators(folder + QStringLiteral("/") + name); }
    QStringList Files() const { return QDir(folder).entryList(QDir::Files, QDir::Name); }

    std::vector<std::string> starts;
    QString folder;
};

// The commands that save before they build, by their toolbar button and a
// menu item.
struct BuildCommand {
    // More than a label for failure messages: a test below picks the commands whose name begins
    // with a capital "Compile" and expects more of them, so a renamed entry can change what is
    // checked.
    const char* name;
    std::function<void()> run;
};

// The functions read the global Form1 when they are run and capture nothing.
std::vector<BuildCommand> BuildCommands()
{
    return {
        {"Compile", [] { Form1->SpeedButton1->click(); }},
        {"Compile from the menu", [] { Form1->MenuItem(QStringLiteral("MenuItem39"))->trigger(); }},
        {"Compile and run", [] { Form1->SpeedButton7->click(); }},
        {"compile_run batch", [] { Form1->SpeedButton8->click(); }},
        {"compile_run batch from the context menu", [] { Form1->MenuItem(QStringLiteral("MenuItem9"))->trigger(); }},
        {"run batch", [] { Form1->SpeedButton11->click(); }},
        {"run batch from the menu", [] { Form1->MenuItem(QStringLiteral("MenuItem57"))->trigger(); }},
    };
}

TEST_F(NamingTest, ABuildOfAnUntitledDocumentCancelledAtItsNameDoesNothing)
{
    for (const BuildCommand& command : BuildCommands()) {
        SCOPED_TRACE(command.name);
        // The empty name stands for a dialog that was cancelled.
        AnswerFileDialog(Form1->SaveDialog1, QString());
        command.run();
        EXPECT_TRUE(starts.empty());
        EXPECT_TRUE(state.FilePath.empty());
        // The filter shows that the dialog was prepared for the current kind, here C++, even
        // though no name came of it.
        EXPECT_EQ(Form1->SaveDialog1->nameFilters(), QStringList{QStringLiteral("cpp (*.cpp)")});
    }
    EXPECT_TRUE(Files().isEmpty());
    EXPECT_TRUE(errors->messages.isEmpty());
}

TEST_F(NamingTest, ABuildOfAnUntitledDocumentNamesItWithTheKindsExtensionFirst)
{
    for (const BuildCommand& command : BuildCommands()) {
        SCOPED_TRACE(command.name);
        // Makes the document untitled again; otherwise the name given for the previous command
        // would be kept and no dialog would appear.
        state.FilePath.clear();
        starts.clear();
        const QString typed = InFolder(QStringLiteral("задача1"));
        // The previous command has written this file, and an existing file would bring up the
        // question whether to replace it.
        QFile::remove(typed + QStringLiteral(".c"));
        Form1->SelectKind(DocumentKind::C);
        Ui::SetWholeText(Form1->SynEdit1, "int main() { return 0; }");
        AnswerFileDialog(Form1->SaveDialog1, typed);
        // A program to run: run.sh and run.bat start only when there is one.
        TestSupport::WriteBytes(typed + QStringLiteral(".exe"), "built");
        command.run();
        EXPECT_EQ(state.FilePath, (typed + QStringLiteral(".c")).toStdString());
        EXPECT_EQ(Form1->windowTitle(), typed + QStringLiteral(".c"));
        // The editor's text has no line break at its end; the saved file ends with CR LF.
        EXPECT_EQ(ReadBytes(typed + QStringLiteral(".c")), "int main() { return 0; }\r\n");
        EXPECT_EQ(Form1->SaveDialog1->nameFilters(), QStringList{QStringLiteral("c (*.c)")});
        ASSERT_FALSE(starts.empty());
        // The program's name is cut from the whole name: "задача1.exe".
        const std::string all = [this] {
            std::string joined;
            for (const std::string& line : starts)
                joined += line + "\n";
            return joined;
        }();
        // rfind with position 0 can match only at the start, so this is a test for a prefix. It
        // holds for "Compile", "Compile from the menu" and "Compile and run"; for the batch
        // commands it is enough that something was started.
        if (std::string(command.name).rfind("Compile", 0) == 0)
            EXPECT_NE(all.find("задача1.exe"), std::string::npos) << all;
        EXPECT_FALSE(Ui::HasUnsavedChanges(Form1->SynEdit1));
    }
    EXPECT_TRUE(errors->messages.isEmpty()) << errors->messages.join('\n').toStdString();
}

TEST_F(NamingTest, ABuildOfATitledDocumentOrOfAHeaderAsksNoName)
{
    Form1->SelectKind(DocumentKind::Header);
    bool asked = false;
    // A guard: it notes any dialog and rejects it, so that an unexpected one fails the check below
    // instead of waiting for an answer.
    TestSupport::WhenDialogShown([&asked](QDialog* dialog) {
        asked = true;
        dialog->reject();
    });
    for (const BuildCommand& command : BuildCommands())
        command.run();
    EXPECT_FALSE(asked);
    EXPECT_TRUE(state.FilePath.empty());

    // A path is enough to make the document titled; the file itself does not exist until the build
    // saves it.
    state.FilePath = InFolder(QStringLiteral("prog.cpp")).toStdString();
    Form1->SelectKind(DocumentKind::Cpp);
    Form1->SpeedButton1->click();
    EXPECT_FALSE(asked);
    EXPECT_EQ(ReadBytes(InFolder(QStringLiteral("prog.cpp"))), "int main() { return 0; }\r\n");
    EXPECT_FALSE(starts.empty());
    // The guard above would take the next dialog: give it one that it closes.
    Form1->SpeedButton6->click();
    // Opening a file does show a dialog, which also proves that the guard was in place all along.
    EXPECT_TRUE(asked);
}

TEST_F(NamingTest, SaveAsAndTheFirstSaveAddTheKindsExtensionToANameWithout)
{
    // For a name without an extension the kind decides: "lab 2" as C becomes "lab 2.c". A dot at
    // the end already counts as an extension, so "prog." stays as typed.
    const struct {
        const char* typed;
        DocumentKind kind;
        const char* written;
        // True clicks Save As, false the plain save, which asks for a name only because the path
        // has been cleared.
        bool saveAs;
    } cases[] = {
        {"задача1", DocumentKind::Cpp, "задача1.cpp", true},
        {"lab 2", DocumentKind::C, "lab 2.c", true},
        {"заголовок", DocumentKind::Header, "заголовок.h", true},
        {"notes.txt", DocumentKind::Cpp, "notes.txt", true}, // a name's own extension stays
        {"prog.", DocumentKind::Cpp, "prog.", true},
        {"новый", DocumentKind::C, "новый.c", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        state.FilePath.clear();
        Form1->SelectKind(c.kind);
        AnswerFileDialog(Form1->SaveDialog1, InFolder(QString::fromUtf8(c.typed)));
        (c.saveAs ? Form1->SpeedButton3 : Form1->SpeedButton4)->click();
        const QString written = InFolder(QString::fromUtf8(c.written));
        EXPECT_EQ(state.FilePath, written.toStdString());
        EXPECT_EQ(ReadBytes(written), "int main() { return 0; }\r\n");
        EXPECT_EQ(Form1->windowTitle(), written);
    }
    // One file for each case, so nothing was also written under the name as typed.
    EXPECT_EQ(Files().size(), 6);

    // The name with its extension added is the one asked about.
    questions->answers = {Ui::Answer::No};
    Form1->SelectKind(DocumentKind::Cpp);
    // The typed name has no file of its own; "задача1.cpp" exists from the first case, and the
    // question must name that one.
    AnswerFileDialog(Form1->SaveDialog1, InFolder(QStringLiteral("задача1")));
    Form1->SpeedButton3->click();
    EXPECT_EQ(questions->questions, QStringList{QStringLiteral("Файл «задача1.cpp» уже существует. Заменить его?")});
    // After No the document keeps the name from the last case.
    EXPECT_EQ(state.FilePath, InFolder(QStringLiteral("новый.c")).toStdString());
    EXPECT_TRUE(errors->messages.isEmpty());
}

} // namespace
