// Unsaved text is never lost without the question «Сохранить изменения…?»:
// every command that replaces or discards the editor's text, with each
// answer, with and without changes, on a document on disk that is checked
// byte for byte; Save As onto another file; the build commands' save; the
// end of the system session.

#include "support/UiTestSupport.h"
#include "core/document/Document.h"

#include "core/document/Recovery.h"
#include "core/document/Templates.h"
#include "ui/editor/EditorText.h"
#include "ui/widgets/ConsoleProcessComponent.h"
#include "ui/widgets/QuestionBox.h"

#include <Qsci/qsciscintilla.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QWindow>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Routines::DocumentKind;
using TestSupport::ReadBytes;
using TestSupport::WriteBytes;
using Ui::Answer;

using TestSupport::AnswerFileDialog;

// "Привет" in CP866 and in CP1251, and the text the editor shows for each.
const std::string kDocumentBytes = "\x8F\xE0\xA8\xA2\xA5\xE2\r\nint x;\r\n";
// The same word differs in every byte between the two code pages, so a byte comparison shows which
// encoding a save used.
const std::string kCp1251Bytes = "\xCF\xF0\xE8\xE2\xE5\xF2\r\n";

// Each test gets a fresh window with its editor and a folder holding two document paths. Most
// tests call OpenDocument, then Edit, queue the answers, run a command, and compare the questions
// asked, the editor's text and the bytes on disk.
class UnsavedChangesTest : public TestSupport::WindowsFixture {
public: // the command table below reads the fixture
    // The base set-up and Start come first because Form1 and its editor are used right after them.
    // Only вторая.cpp is written here; первая.cpp appears on disk when OpenDocument writes it.
    void SetUp() override
    {
        WindowsFixture::SetUp();
        Start();
        editor = Form1->SynEdit1;
        // The blanks, Cyrillic letters, "&" and "%" in the folder name take part in every path the
        // tests open, save and compare.
        folder = TempPath(QStringLiteral("Мои работы & 100%"));
        ASSERT_TRUE(QDir().mkpath(folder));
        document = InFolder(QStringLiteral("первая.cpp"));
        other = InFolder(QStringLiteral("вторая.cpp"));
        WriteBytes(other, "int other;\r\n");
    }

    // Native separators are needed because the tests compare these paths literally with
    // state.FilePath and the window title.
    QString InFolder(const QString& name) const { return QDir::toNativeSeparators(folder + QStringLiteral("/") + name); }
    // The file's last line break does not show up here: "int other;\r\n" on disk is expected as
    // "int other;".
    std::string Text() const { return TestSupport::WithLfLineBreaks(Ui::WholeText(editor)); }
    std::string Eol() const { return Ui::EditorLineBreak(editor); }

    // Opens the document afresh from a saved editor.
    void OpenDocument(const std::string& bytes = kDocumentBytes)
    {
        // An earlier round may have left an edit behind, as after «Отмена». The text is replaced
        // first so that opening the document does not meet that edit and ask about it.
        Ui::SetWholeText(editor, "");
        WriteBytes(document, bytes);
        // The dialog's answer is set up before the click because the click itself opens the
        // dialog.
        AnswerFileDialog(Form1->OpenDialog1, document);
        Form1->SpeedButton6->click();
        // A failed ASSERT leaves only this helper; the calling test goes on, so later failures in
        // the same round may follow from this one.
        ASSERT_EQ(state.FilePath, document.toStdString());
        ASSERT_FALSE(Ui::HasUnsavedChanges(editor));
    }
    // A pupil's edit: typed at the start, so it can be undone.
    void Edit()
    {
        // The inserted break is a bare LF while the document uses CRLF. EditedBytes expects CRLF
        // after a save, so the tests also cover that conversion.
        editor->insertAt(QStringLiteral("// правка\n"), 0, 0);
    }
    // What a save after one Edit must write: "// правка" in CP866, CRLF, then the original bytes.
    // It fits only a document opened with the default bytes.
    static std::string EditedBytes() { return "// \xAF\xE0\xA0\xA2\xAA\xA0\r\n" + kDocumentBytes; }

    QsciScintilla* editor = nullptr;
    QString folder;
    QString document;
    QString other;
};

// A command that replaces or discards the text, and how to see that it ran.
struct Command {
    const char* name;
    // Takes the fixture because a command may need its paths, as Open needs the second document.
    std::function<void(UnsavedChangesTest&)> run;
    // Checked for true and for false: it must hold after the command has run and must not hold
    // while the edited document is still shown, or the «Отмена» rounds would fail.
    std::function<bool(UnsavedChangesTest&)> ran;
};

// Closing only hides the window here, so the tests can show the same Form1 again for the next
// round.
bool WindowClosed(UnsavedChangesTest&)
{
    return !Form1->isVisible();
}

std::vector<Command> Commands()
{
    // Builds a check that the editor shows exactly the given lines. The check keeps a reference to
    // them, so they must outlive the returned table.
    const auto templateShown = [](const Routines::LineList& lines) {
        return [&lines](UnsavedChangesTest& test) { return test.Text() == Routines::JoinLines(lines, "\n"); };
    };
    return {
        {"Exit", [](UnsavedChangesTest&) { Form1->MenuItem(QStringLiteral("MenuItem23"))->trigger(); }, WindowClosed},
        // The close box: the window system's close event, delivered at once.
        {"close box", [](UnsavedChangesTest&) { Form1->windowHandle()->close(); }, WindowClosed},
        {"Open",
         [](UnsavedChangesTest& test) {
             AnswerFileDialog(Form1->OpenDialog1, test.other);
             Form1->SpeedButton6->click();
         },
         [](UnsavedChangesTest& test) { return test.Text() == "int other;"; }},
        {"New C",
         [](UnsavedChangesTest&) {
             // The kind is chosen explicitly because the document opened before each round is a
             // .cpp file.
             Form1->SelectKind(DocumentKind::C);
             Form1->MenuItem(QStringLiteral("MenuItem19"))->trigger();
         },
         templateShown(Routines::CTemplateLines())},
        {"New C++", [](UnsavedChangesTest&) { Form1->SpeedButton5->click(); }, templateShown(Routines::CppTemplateLines())},
        {"sample", [](UnsavedChangesTest&) { Form1->SpeedButton10->click(); },
         [](UnsavedChangesTest& test) { return test.Text() == Routines::JoinLines(Routines::SampleLines(), "\n"); }},
        {"re-read CP866", [](UnsavedChangesTest&) { Form1->MenuItem(QStringLiteral("MenuItem42"))->trigger(); },
         [](UnsavedChangesTest& test) { return !Ui::HasUnsavedChanges(test.editor); }},
        {"re-read CP1251", [](UnsavedChangesTest&) { Form1->Button1->click(); },
         [](UnsavedChangesTest& test) {
             // Both words must be gone. After «Нет» the edit was dropped; after «Да» it was saved
             // in CP866, and those bytes read as CP1251 no longer spell "правка", just as the
             // document's own word no longer reads "Привет".
             return test.Text().find("Привет") == std::string::npos && test.Text().find("правка") == std::string::npos;
         }},
    };
}

TEST_F(UnsavedChangesTest, WithoutChangesNoCommandAsks)
{
    for (const Command& command : Commands()) {
        SCOPED_TRACE(command.name);
        // The Exit and close box rounds leave the window hidden, and their check means something
        // only if it starts visible.
        Form1->show();
        OpenDocument();
        command.run(*this);
        EXPECT_TRUE(command.ran(*this));
        // The list is not cleared between rounds, so a question asked while opening the document
        // fails the test too.
        EXPECT_TRUE(questions->questions.isEmpty());
        EXPECT_EQ(ReadBytes(document), kDocumentBytes);
    }
    EXPECT_TRUE(errors->messages.isEmpty()) << errors->messages.join('\n').toStdString();
}

// Eight commands with three answers give 24 rounds, each starting from a freshly written document
// with one edit.
TEST_F(UnsavedChangesTest, EveryCommandAsksAndFollowsTheAnswer)
{
    for (const Command& command : Commands()) {
        for (const Answer answer : {Answer::Yes, Answer::No, Answer::Cancel}) {
            SCOPED_TRACE(std::string(command.name) + " answered " + std::to_string(static_cast<int>(answer)));
            Form1->show();
            OpenDocument();
            Edit();
            ASSERT_TRUE(Ui::HasUnsavedChanges(editor));
            // Cleared after the document is open and edited, so that the list holds only what the
            // command itself asks.
            questions->questions.clear();
            questions->answers = {answer};

            command.run(*this);
            // Compares the whole list: exactly one question, naming the file without its folder.
            EXPECT_EQ(questions->questions, QStringList{QStringLiteral("Сохранить изменения в «первая.cpp»?")});
            EXPECT_EQ(command.ran(*this), answer != Answer::Cancel);
            // «Да» saved the edit first; «Нет» and «Отмена» left the file alone.
            EXPECT_EQ(ReadBytes(document), answer == Answer::Yes ? EditedBytes() : kDocumentBytes);
            // A cancelled command must leave everything as it was: the path, the edited text and
            // the unsaved mark.
            if (answer == Answer::Cancel) {
                EXPECT_EQ(state.FilePath, document.toStdString());
                // With position 0, rfind can match only at the very start, so this checks that the
                // text begins with the edit.
                EXPECT_EQ(Text().rfind("// правка\n", 0), 0u);
                EXPECT_TRUE(Ui::HasUnsavedChanges(editor));
            }
        }
    }
    EXPECT_TRUE(errors->messages.isEmpty()) << errors->messages.join('\n').toStdString();
}

TEST_F(UnsavedChangesTest, ReReadsAndTheSampleLeaveTheFilesOnDiskAsTheAnswerSays)
{
    // «Нет»: the re-read shows the file as it is on disk, which stays unchanged.
    OpenDocument(kCp1251Bytes);
    Edit();
    questions->answers = {Answer::No};
    Form1->MenuItem(QStringLiteral("MenuItem43"))->trigger();
    EXPECT_EQ(Text(), "Привет");
    EXPECT_EQ(ReadBytes(document), kCp1251Bytes);
    EXPECT_FALSE(Ui::HasUnsavedChanges(editor));

    // «Да»: the edit is saved first, in CP866 (the re-read made the Windows
    // file a school file), and the CP866 re-read reads that back.
    Edit();
    questions->answers = {Answer::Yes};
    Form1->Button4->click();
    EXPECT_EQ(ReadBytes(document), "// \xAF\xE0\xA0\xA2\xAA\xA0\r\n\x8F\xE0\xA8\xA2\xA5\xE2\r\n");
    EXPECT_EQ(Text(), "// правка\nПривет");

    // The sample: «Да» saves the document, then loads first.cpp, created
    // beside the program and left as it was on a second use.
    const QString sample = ExeDir() + QStringLiteral("first.cpp");
    Edit();
    questions->answers = {Answer::Yes};
    Form1->SpeedButton10->click();
    EXPECT_EQ(ReadBytes(document), "// \xAF\xE0\xA0\xA2\xAA\xA0\r\n// \xAF\xE0\xA0\xA2\xAA\xA0\r\n\x8F\xE0\xA8\xA2\xA5\xE2\r\n");
    const std::string sampleBytes = ReadBytes(sample);
    EXPECT_EQ(state.FilePath, sample.toStdString());
    Edit();
    questions->answers = {Answer::No};
    Form1->MenuItem(QStringLiteral("MenuItem25"))->trigger();
    EXPECT_EQ(ReadBytes(sample), sampleBytes);
    EXPECT_EQ(Text(), Routines::JoinLines(Routines::SampleLines(), "\n"));
    EXPECT_TRUE(errors->messages.isEmpty()) << errors->messages.join('\n').toStdString();
}

// Being unsaved depends on the distance from the save point, not on whether anything was ever
// typed: undo returns to it, redo leaves it again, and a save moves it to the edited text.
TEST_F(UnsavedChangesTest, UndoBackToTheSavePointIsSavedAgain)
{
    OpenDocument();
    Edit();
    EXPECT_TRUE(Ui::HasUnsavedChanges(editor));
    Form1->MenuItem1Click();
    EXPECT_FALSE(Ui::HasUnsavedChanges(editor));
    Form1->MenuItem2Click();
    EXPECT_TRUE(Ui::HasUnsavedChanges(editor));
    Form1->SpeedButton4->click();
    EXPECT_FALSE(Ui::HasUnsavedChanges(editor));
    EXPECT_EQ(ReadBytes(document), EditedBytes());
    Form1->MenuItem1Click(); // undone after the save: differs from the file again
    EXPECT_TRUE(Ui::HasUnsavedChanges(editor));
}

TEST_F(UnsavedChangesTest, UntitledTextAsksWithoutANameAndYesAsksForOne)
{
    Form1->show();
    // No document is opened first, so the text has no path and a save must ask for a name.
    Edit();
    const QString named = InFolder(QStringLiteral("новая.cpp"));

    // «Да», then the name dialog cancelled: the command is cancelled too.
    questions->answers = {Answer::Yes};
    // An empty name stands for a cancelled dialog.
    AnswerFileDialog(Form1->SaveDialog1, QString());
    Form1->MenuItem(QStringLiteral("MenuItem23"))->trigger();
    EXPECT_EQ(questions->questions, QStringList{QStringLiteral("Сохранить изменения в «Без имени»?")});
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_TRUE(state.FilePath.empty());

    // «Да» and a name: saved there, then the window closes.
    questions->answers = {Answer::Yes};
    AnswerFileDialog(Form1->SaveDialog1, named);
    Form1->close();
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_EQ(ReadBytes(named), "// \xAF\xE0\xA0\xA2\xAA\xA0\r\n\r\n"); // the typed line and the empty one after it
    EXPECT_EQ(state.FilePath, named.toStdString());
    EXPECT_EQ(Form1->windowTitle(), named);
    EXPECT_TRUE(errors->messages.isEmpty());
}

TEST_F(UnsavedChangesTest, AFailedSaveOnYesCancelsTheCommand)
{
    Form1->show();
    OpenDocument();
    Edit();
    // With the file read-only, the save that «Да» asks for fails, and the command must not go on
    // to discard the text.
    QFile::setPermissions(document, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    questions->answers = {Answer::Yes};
    Form1->MenuItem(QStringLiteral("MenuItem23"))->trigger();
    // An ASSERT, because the next line reads the first message and needs it to exist.
    ASSERT_EQ(errors->messages.size(), 1);
    EXPECT_TRUE(errors->messages[0].contains(document)) << errors->messages[0].toStdString();
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_EQ(ReadBytes(document), kDocumentBytes);

    // The same failure on the way to another document: вторая.cpp must not replace the text that
    // could not be saved.
    questions->answers = {Answer::Yes};
    AnswerFileDialog(Form1->OpenDialog1, other);
    Form1->SpeedButton6->click();
    // Messages add up over the test, so two means one for each failed save.
    EXPECT_EQ(errors->messages.size(), 2);
    EXPECT_EQ(state.FilePath, document.toStdString());
    EXPECT_EQ(Text().rfind("// правка\n", 0), 0u);
}

// New leaves the text alone when the kind is a header, so there is nothing to lose. The edit
// stays, still unsaved.
TEST_F(UnsavedChangesTest, NewOfAHeaderAsksNothingSinceItChangesNothing)
{
    OpenDocument();
    Edit();
    Form1->SelectKind(DocumentKind::Header);
    Form1->SpeedButton5->click();
    EXPECT_TRUE(questions->questions.isEmpty());
    EXPECT_TRUE(Ui::HasUnsavedChanges(editor));
}

TEST_F(UnsavedChangesTest, SaveAsOntoAnotherExistingFileAsksBeforeReplacingIt)
{
    OpenDocument();
    Edit();

    // This answers the question about replacing the target file; Save As does not ask about the
    // unsaved changes themselves.
    questions->answers = {Answer::No};
    AnswerFileDialog(Form1->SaveDialog1, other);
    Form1->SpeedButton3->click();
    EXPECT_EQ(questions->questions, QStringList{QStringLiteral("Файл «вторая.cpp» уже существует. Заменить его?")});
    EXPECT_EQ(ReadBytes(other), "int other;\r\n");
    // A refused replacement keeps the document tied to its old path, with its edit still unsaved.
    EXPECT_EQ(state.FilePath, document.toStdString());
    EXPECT_TRUE(Ui::HasUnsavedChanges(editor));

    questions->answers = {Answer::Yes};
    AnswerFileDialog(Form1->SaveDialog1, other);
    Form1->MenuItem(QStringLiteral("MenuItem22"))->trigger();
    EXPECT_EQ(ReadBytes(other), EditedBytes());
    // After a successful Save As the document is the new file, so later saves and questions
    // concern that one.
    EXPECT_EQ(state.FilePath, other.toStdString());
    EXPECT_FALSE(Ui::HasUnsavedChanges(editor));

    // Onto its own file, and onto a new one: no question.
    questions->questions.clear();
    AnswerFileDialog(Form1->SaveDialog1, other);
    Form1->SpeedButton3->click();
    const QString fresh = InFolder(QStringLiteral("третья.cpp"));
    AnswerFileDialog(Form1->SaveDialog1, fresh);
    Form1->SpeedButton3->click();
    EXPECT_TRUE(questions->questions.isEmpty());
    EXPECT_EQ(ReadBytes(fresh), EditedBytes());
    // None of the saves went to the original file, which still holds the text without the edit.
    EXPECT_EQ(ReadBytes(document), kDocumentBytes);
    EXPECT_TRUE(errors->messages.isEmpty());
}

// With no path yet, plain Save goes through the name dialog as well, so it must ask the same
// question before replacing a file.
TEST_F(UnsavedChangesTest, SaveOfAnUntitledDocumentOntoAnExistingFileAsksToo)
{
    Edit();
    questions->answers = {Answer::No};
    AnswerFileDialog(Form1->SaveDialog1, other);
    Form1->SpeedButton4->click();
    EXPECT_EQ(questions->questions.size(), 1);
    EXPECT_EQ(ReadBytes(other), "int other;\r\n");
    EXPECT_TRUE(state.FilePath.empty());
}

// Records the console process's command lines.
class QuietProcess : public Platform::ConsoleProcess {
public:
    void SetCommandLine(const std::string& line) override { line_ = line; }
    std::string CommandLine() const override { return line_; }
    // Only counts: no program is launched, so the build commands can be clicked without a
    // compiler.
    void Start() override { ++starts; }
    void WaitForEnd() override {}
    int starts = 0;

private:
    std::string line_;
};

TEST_F(UnsavedChangesTest, TheBuildCommandsSaveMakesTheTextSaved)
{
    Form1->show();
    auto process = std::make_unique<QuietProcess>();
    // The window takes ownership of the process in the next line; this pointer is kept only to
    // read the counter.
    QuietProcess* quiet = process.get();
    Form1->ProcessUTF8_1->SetImplementation(std::move(process));
    for (QToolButton* build : {Form1->SpeedButton1, Form1->SpeedButton8, Form1->SpeedButton11}) {
        SCOPED_TRACE(build->objectName().toStdString());
        OpenDocument();
        Edit();
        build->click();
        // No answer was queued and no question is expected: a build saves the document on its own.
        EXPECT_EQ(ReadBytes(document), EditedBytes());
        EXPECT_FALSE(Ui::HasUnsavedChanges(editor));
    }
    EXPECT_GT(quiet->starts, 0);
    // Nothing is unsaved after the last build, so Exit must close the window without asking.
    Form1->MenuItem(QStringLiteral("MenuItem23"))->trigger();
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_TRUE(questions->questions.isEmpty());
}

TEST_F(UnsavedChangesTest, TheRealBoxOffersDaNetOtmenaAndEscapeCancels)
{
    Ui::SetQuestionHook({}); // the real box, answered through its buttons
    OpenDocument();
    Edit();
    QStringList buttons;
    QString text;
    // Registered before the click, since the box runs inside the click and is answered from this
    // callback.
    TestSupport::WhenDialogShown([&](QDialog* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        ASSERT_NE(box, nullptr);
        text = box->text();
        for (QAbstractButton* button : box->buttons())
            buttons << button->text();
        EXPECT_EQ(box->defaultButton()->text(), QStringLiteral("Да"));
        EXPECT_EQ(box->escapeButton()->text(), QStringLiteral("Отмена"));
        box->escapeButton()->click();
    });
    Form1->SpeedButton10->click();
    EXPECT_EQ(text, QStringLiteral("Сохранить изменения в «первая.cpp»?"));
    // Button order in a message box depends on the platform, so the labels are sorted before they
    // are compared.
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{"Да", "Нет", "Отмена"}));
    EXPECT_EQ(state.FilePath, document.toStdString());

    // The second click opens a new box, which needs its own callback. «Нет» lets the sample
    // replace the text without saving the edit.
    TestSupport::WhenDialogShown([](QDialog* dialog) {
        for (QAbstractButton* button : qobject_cast<QMessageBox*>(dialog)->buttons())
            if (button->text() == QStringLiteral("Нет"))
                button->click();
    });
    Form1->SpeedButton10->click();
    EXPECT_EQ(state.FilePath, (ExeDir() + QStringLiteral("first.cpp")).toStdString());
    EXPECT_EQ(ReadBytes(document), kDocumentBytes);
}

// The real box before a template replaces a saved program: Enter answers
// «Нет», which keeps the program; Escape cancels the command.
TEST_F(UnsavedChangesTest, TheTemplateQuestionKeepsTheProgramOnEnter)
{
    Ui::SetQuestionHook({});
    OpenDocument();
    Form1->SpeedButton5->click();
    QString text;
    TestSupport::WhenDialogShown([&](QDialog* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        ASSERT_NE(box, nullptr);
        text = box->text();
        EXPECT_EQ(box->defaultButton()->text(), QStringLiteral("Нет"));
        EXPECT_EQ(box->escapeButton()->text(), QStringLiteral("Отмена"));
        box->escapeButton()->click();
    });
    Form1->SpeedButton4->click();
    EXPECT_EQ(text, QStringLiteral("Заменить программу в «первая.cpp» новым шаблоном?"));
    EXPECT_EQ(ReadBytes(document), kDocumentBytes);
}

TEST_F(UnsavedChangesTest, SessionEndAsksWhereAllowedAndOtherwiseKeepsARecoveryFile)
{
    OpenDocument();
    EXPECT_TRUE(Form1->EndOfSession(true)); // nothing unsaved: nothing asked, nothing written
    EXPECT_TRUE(Form1->EndOfSession(false));
    EXPECT_TRUE(questions->questions.isEmpty());
    EXPECT_TRUE(Form1->TakeRecoveryReport({state.ExeDir}).isEmpty());

    Edit();
    questions->answers = {Answer::Cancel};
    EXPECT_FALSE(Form1->EndOfSession(true)); // the pupil keeps the session going
    questions->answers = {Answer::No};
    EXPECT_TRUE(Form1->EndOfSession(true));
    Form1->show();
    Form1->close(); // the close that follows does not ask again
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_EQ(questions->questions.size(), 2);

    // No one may be asked: the text goes to a recovery file beside the program.
    EXPECT_TRUE(Form1->EndOfSession(false));
    EXPECT_EQ(ReadBytes(document), kDocumentBytes);
    const QString recovery = ExeDir() + QStringLiteral("zevra-recovery.cpp");
    EXPECT_EQ(ReadBytes(recovery), EditedBytes());
    const QString report = Form1->TakeRecoveryReport({state.ExeDir});
    EXPECT_TRUE(report.contains(recovery)) << report.toStdString();
    EXPECT_TRUE(Form1->TakeRecoveryReport({state.ExeDir}).isEmpty()); // said once
    EXPECT_EQ(ReadBytes(recovery), EditedBytes());
    EXPECT_EQ(questions->questions.size(), 2);
    EXPECT_TRUE(errors->messages.isEmpty());
}

// A save into the file itself that was cut off left the old text beside the
// settings: the next start offers it together with the document's name.
TEST_F(UnsavedChangesTest, TheOldTextOfACutOffSaveIsOfferedAtTheNextStart)
{
    OpenDocument();
    const std::string copy = Routines::KeepOldText(state.ConfigDir, document.toStdString(), kDocumentBytes);
    const QString report = Form1->TakeRecoveryReport(Form1->RecoveryFolders());
    EXPECT_TRUE(report.contains(QStringLiteral("Сохранение файла \"%1\" было прервано").arg(document)))
        << report.toStdString();
    EXPECT_TRUE(report.contains(QString::fromStdString(copy))) << report.toStdString();
    EXPECT_EQ(ReadBytes(QString::fromStdString(copy)), kDocumentBytes);
    EXPECT_TRUE(Form1->TakeRecoveryReport(Form1->RecoveryFolders()).isEmpty()); // said once
}

#ifndef _WIN32
TEST_F(UnsavedChangesTest, RecoveryGoesToThePerUserFolderWhenTheProgramsCannotTakeIt)
{
    OpenDocument();
    Edit();
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(folder));
    WriteBytes(ExeDir() + QStringLiteral("stands for a folder"), "x");
    state.ExeDir = (ExeDir() + QStringLiteral("stands for a folder/")).toStdString();
    const std::vector<std::string> folders = Form1->RecoveryFolders();
    EXPECT_TRUE(Form1->EndOfSession(false));
    qputenv("HOME", home);

    const QString recovery = folder + QStringLiteral("/Zevra/zevra-recovery.cpp");
    EXPECT_EQ(ReadBytes(recovery), EditedBytes());
    EXPECT_TRUE(Form1->TakeRecoveryReport(folders).contains(recovery));
    EXPECT_TRUE(errors->messages.isEmpty());
}
#endif

// New ties the template to the open file. The first save onto that file,
// by Save or by a command that saves first, asks before the program in it
// is replaced: «Да» writes the template there, «Нет» gives it a name of its
// own through Save As (cancelling that dialog stops the command), «Отмена»
// stops the command. Only that first save asks.
TEST_F(UnsavedChangesTest, FirstSaveOfATemplateOverASavedProgramAsks)
{
    std::vector<std::string> starts;
    Form1->ProcessUTF8_1->SetImplementation(std::make_unique<TestSupport::LineRecordingProcess>(starts));
    const std::string templateBytes = Routines::FileBytesFromEditorText(Routines::JoinLines(Routines::CppTemplateLines(), "\n"));
    const QString own = InFolder(QStringLiteral("задача 2.cpp"));
    const struct {
        const char* name;
        std::function<void()> command;
        Answer answer;
        const char* saveAsName; // the Save As dialog's answer after «Нет» ("" cancels it)
        bool documentGetsTemplate;
        bool ownFileGetsTemplate;
        bool compiles;
    } cases[] = {
        {"Save, yes", [] { Form1->SpeedButton4->click(); }, Answer::Yes, nullptr, true, false, false},
        {"Save, no", [] { Form1->SpeedButton4->click(); }, Answer::No, "задача 2.cpp", false, true, false},
        {"Save, no, dialog cancelled", [] { Form1->SpeedButton4->click(); }, Answer::No, "", false, false, false},
        {"Save, cancel", [] { Form1->SpeedButton4->click(); }, Answer::Cancel, nullptr, false, false, false},
        {"Compile, yes", [] { Form1->SpeedButton1->click(); }, Answer::Yes, nullptr, true, false, true},
        {"Compile, no", [] { Form1->SpeedButton1->click(); }, Answer::No, "задача 2.cpp", false, true, true},
        {"Compile, cancel", [] { Form1->SpeedButton1->click(); }, Answer::Cancel, nullptr, false, false, false},
        {"bat file, cancel", [] { Form1->SpeedButton8->click(); }, Answer::Cancel, nullptr, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(own);
        starts.clear();
        OpenDocument();
        Form1->SpeedButton5->click();
        ASSERT_TRUE(questions->questions.isEmpty());
        questions->answers = {c.answer};
        if (c.saveAsName != nullptr)
            AnswerFileDialog(Form1->SaveDialog1, *c.saveAsName ? InFolder(QString::fromUtf8(c.saveAsName)) : QString());
        c.command();
        EXPECT_EQ(questions->questions, QStringList{QStringLiteral("Заменить программу в «первая.cpp» новым шаблоном?")});
        questions->questions.clear();
        EXPECT_EQ(ReadBytes(document), c.documentGetsTemplate ? templateBytes : kDocumentBytes);
        EXPECT_EQ(QFile::exists(own), c.ownFileGetsTemplate);
        if (c.ownFileGetsTemplate) {
            EXPECT_EQ(ReadBytes(own), templateBytes);
            EXPECT_EQ(state.FilePath, own.toStdString());
            EXPECT_EQ(Form1->windowTitle(), own);
        } else {
            EXPECT_EQ(state.FilePath, document.toStdString());
        }
        EXPECT_EQ(!starts.empty(), c.compiles) << (starts.empty() ? std::string() : starts.front());
        EXPECT_EQ(Text(), Routines::JoinLines(Routines::CppTemplateLines(), "\n"));

        // Once the template is written, or while the command was cancelled,
        // the next save asks again only in the second case.
        const bool written = c.documentGetsTemplate || c.ownFileGetsTemplate;
        questions->answers = {Answer::Cancel};
        Form1->SpeedButton4->click();
        EXPECT_EQ(questions->questions.size(), written ? 0 : 1);
        questions->questions.clear();
        questions->answers.clear();
    }
    EXPECT_TRUE(errors->messages.isEmpty()) << errors->messages.join('\n').toStdString();
}

// Nothing is asked where nothing would be lost: New on an untitled document,
// on a file that already holds the template, or on a file that is gone.
TEST_F(UnsavedChangesTest, TemplateOverNothingToLoseAsksNothing)
{
    const std::string templateBytes = Routines::FileBytesFromEditorText(Routines::JoinLines(Routines::CppTemplateLines(), "\n"));
    OpenDocument(templateBytes);
    Form1->SpeedButton5->click();
    Form1->SpeedButton4->click();

    OpenDocument();
    Form1->SpeedButton5->click();
    QFile::remove(document);
    Form1->SpeedButton4->click();
    EXPECT_EQ(ReadBytes(document), templateBytes);
    EXPECT_TRUE(questions->questions.isEmpty()) << questions->questions.join('\n').toStdString();
    EXPECT_TRUE(errors->messages.isEmpty()) << errors->messages.join('\n').toStdString();
}

} // namespace
