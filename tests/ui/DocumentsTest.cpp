// The document commands through the real main window: open, save, save as,
// new, the sample program and the two code-page re-reads, with answered file
// dialogs, in a folder whose name has Cyrillic letters, blanks and & % '.

#include "support/UiTestSupport.h"

#include "core/document/Templates.h"
#include "ui/editor/ChangeBar.h"
#include "ui/editor/EditorGutter.h"
#include "ui/editor/EditorSend.h"
#include "ui/editor/EditorText.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QMessageBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QToolButton>

#include <string>
#include <vector>

namespace {

using TestSupport::ReadBytes;
using TestSupport::WriteBytes;

using TestSupport::AnswerFileDialog;

std::string FixtureBytes(const char* name)
{
    return ReadBytes(QStringLiteral(ZEVRA_FIXTURES_DIR "/documents/") + QString::fromLatin1(name));
}

// "Привет, мир!" and "Ёлка" in CP866 and in CP1251.
const std::string kCp866Text = "\x8F\xE0\xA8\xA2\xA5\xE2, \xAC\xA8\xE0!\r\n\xF0\xAB\xAA\xA0\r\n";
// The same byte means different letters in the two pages: 0xA8 is "Ё" here and "и" in the CP866
// text above. A file read with the wrong page therefore gives wrong letters rather than a failure.
const std::string kCp1251Text = "\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0!\r\n\xA8\xEB\xEA\xE0\r\n";

// Works the window as a pupil would and then looks at four places: the shared state, the collected
// errors and questions, the editor's text and the bytes on disk. SpeedButton6 opens, 4 saves, 3
// saves under a new name, 5 puts a template and 10 loads the sample; MenuItem42 re-reads the file
// as CP866 and MenuItem43 as CP1251.
class DocumentsTest : public TestSupport::WindowsFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and the form is touched only after Start(). The editor
        // pointer is borrowed from the form and must not be deleted.
        WindowsFixture::SetUp();
        Start();
        editor = Form1->SynEdit1;
        folder = TempPath(QStringLiteral("Работы ученика & 100% 'моё'"));
        // A fatal failure in SetUp keeps the test body from running, so no test works on a folder
        // that is not there.
        ASSERT_TRUE(QDir().mkpath(folder));
    }

    // Native separators, because the tests compare this path letter for letter with the caption
    // and with the path in the state.
    QString InFolder(const QString& name) const { return QDir::toNativeSeparators(folder + QStringLiteral("/") + name); }

    std::string Text() const { return Ui::WholeText(editor); }
    // The break used inside the editor, which need not be the one on disk. Expected editor texts
    // are built with it, while expected files are written out with CR LF.
    std::string Eol() const { return editor->eolMode() == QsciScintilla::EolWindows ? "\r\n" : "\n"; }
    std::string Lines(const std::vector<std::string>& lines) const { return Routines::JoinLines(lines, Eol()); }

    void Open(const QString& path)
    {
        // The answer is arranged before the click because the click runs the whole command, dialog
        // included, before it returns; the other order would leave the dialog waiting. An empty
        // path stands for a cancelled dialog.
        AnswerFileDialog(Form1->OpenDialog1, path);
        Form1->SpeedButton6->click();
    }
    void SaveAs(const QString& path)
    {
        AnswerFileDialog(Form1->SaveDialog1, path);
        Form1->SpeedButton3->click();
    }
    void Run(const char* menuItem) { Form1->MenuItem(QString::fromLatin1(menuItem))->trigger(); }

    Routines::DocumentKind Kind() const { return Form1->CurrentKind(); }

    QsciScintilla* editor = nullptr;
    QString folder;
};

TEST_F(DocumentsTest, CyrillicCp866FileOpensAndSavesByteExact)
{
    const std::string bytes = FixtureBytes("cyrillic_cp866.cpp");
    const QString path = InFolder(QStringLiteral("сумма чисел.cpp"));
    WriteBytes(path, bytes);
    Form1->RadioButton1->setChecked(true);
    const std::string fileDirBefore = state.FileDir;

    Open(path);
    EXPECT_TRUE(errors->messages.isEmpty()) << errors->messages.join('\n').toStdString();
    // The path is kept as UTF-8 and the extension with its dot. FileDir is not touched by opening,
    // although the process's current folder moves to the file's.
    EXPECT_EQ(state.FilePath, path.toStdString());
    EXPECT_EQ(state.FileExt, ".cpp");
    EXPECT_EQ(state.FileDir, fileDirBefore);
    EXPECT_EQ(Kind(), Routines::DocumentKind::Cpp);
    EXPECT_EQ(Form1->windowTitle(), path);
    EXPECT_EQ(QDir::currentPath(), QDir(folder).absolutePath());
    // The file holds CP866 bytes, so finding this UTF-8 literal shows that the text was converted
    // on loading.
    EXPECT_NE(Text().find("cout << \"Введите два числа: \";" + Eol()), std::string::npos);
    EXPECT_EQ(editor->lines(), 12); // the file's last break adds no empty line

    // Spoils the file first, so that the comparison below passes only if Save really wrote it and
    // turned the editor's text back into the very same bytes.
    WriteBytes(path, "changed on disk");
    Form1->SpeedButton4->click();
    EXPECT_TRUE(errors->messages.isEmpty());
    EXPECT_EQ(ReadBytes(path), bytes);
    EXPECT_EQ(Form1->SaveDialog1->nameFilters(), QStringList{QStringLiteral("cpp (*.cpp)")}); // set without a dialog
}

TEST_F(DocumentsTest, OpenStartsAFreshChangeBarAndSaveTurnsEditedLinesGreen)
{
    const QString path = InFolder(QStringLiteral("bar.cpp"));
    WriteBytes(path, "a\r\nb\r\nc\r\n");
    Open(path);
    EXPECT_FALSE(Ui::IsLineModified(editor, 0));
    // Lines and columns count from 0, so this turns the second line, "b", into "xb".
    editor->insertAt(QStringLiteral("x"), 1, 0);
    EXPECT_TRUE(Ui::IsLineModified(editor, 1));
    Form1->SpeedButton4->click();
    EXPECT_EQ(ReadBytes(path), "a\r\nxb\r\nc\r\n");
    EXPECT_TRUE(Ui::IsLineSaved(editor, 1));
    EXPECT_FALSE(Ui::IsLineModified(editor, 1));
    EXPECT_FALSE(Ui::IsLineSaved(editor, 0));
}

TEST_F(DocumentsTest, KindFollowsTheExactExtensionOnly)
{
    struct Case {
        const char* name;
        Routines::DocumentKind before;
        Routines::DocumentKind after;
    };
    using K = Routines::DocumentKind;
    // For a known extension the kind beforehand is another one, so a command that did nothing
    // would fail. For an unknown one it must stay as it was: "LAB.CPP" leaves C and "a.C" leaves
    // C++, which shows that case counts.
    const std::vector<Case> cases = {
        {"a.c", K::Cpp, K::C},       {"a.cpp", K::C, K::Cpp},   {"a.h", K::Cpp, K::Header},
        {"LAB.CPP", K::C, K::C},     {"a.cc", K::C, K::C},      {"Makefile", K::Header, K::Header},
        {"a.C", K::Cpp, K::Cpp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = InFolder(QString::fromLatin1(c.name));
        WriteBytes(path, "x\r\n");
        Form1->SelectKind(c.before);
        Open(path);
        EXPECT_EQ(Kind(), c.after);
        // The break that ends the file is taken off on loading; saving puts one back.
        EXPECT_EQ(Text(), "x");
    }
}

TEST_F(DocumentsTest, OpenDialogFiltersPerKindShowTheirNames)
{
    // Made when first shown: at start-up they would list the folder for nothing.
    EXPECT_FALSE(Form1->OpenDialog1.IsMade());
    EXPECT_FALSE(Form1->SaveDialog1.IsMade());
    EXPECT_FALSE(Form1->SaveDialog_html.IsMade());
    using K = Routines::DocumentKind;
    const std::vector<std::pair<K, QStringList>> cases = {
        {K::C, {QStringLiteral("СИ"), QStringLiteral("Все(*.*)")}},
        {K::Cpp, {QStringLiteral("С++"), QStringLiteral("Все(*.*)")}},
        {K::Header, {QStringLiteral("h"), QStringLiteral("Все(*.*)")}},
    };
    for (const auto& [kind, shown] : cases) {
        Form1->SelectKind(kind);
        QStringList seen;
        // The callback runs while the click below is still waiting for the dialog, so the list it
        // fills by reference is still alive.
        TestSupport::WhenDialogShown([&seen](QDialog* dialog) {
            // This is the object name Qt's own file dialog gives to its filter box; a native
            // dialog has no such child. If it is not found, the list stays empty and the
            // comparison fails instead of the test crashing.
            auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            for (int i = 0; combo != nullptr && i < combo->count(); ++i)
                seen << combo->itemText(i);
            // Without this the dialog would stay open and the click would never return.
            dialog->reject();
        });
        Form1->SpeedButton6->click();
        EXPECT_EQ(seen, shown);
    }
    QDir::setCurrent(folder);
    TestSupport::WhenDialogShown([](QDialog* dialog) { dialog->reject(); });
    Form1->SpeedButton3->click();
    EXPECT_EQ(Form1->SaveDialog1->directory(), QDir(folder)); // dialogs start in the current folder

    // AnyFile accepts a name that does not exist yet, which the missing-file test depends on, and
    // the empty suffix keeps Qt from adding an extension of its own.
    EXPECT_EQ(Form1->OpenDialog1->fileMode(), QFileDialog::AnyFile);
    EXPECT_TRUE(Form1->OpenDialog1->defaultSuffix().isEmpty());
    // Qt's own overwrite question is off because the program asks one itself; otherwise the pupil
    // would be asked twice.
    EXPECT_TRUE(Form1->SaveDialog1->testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_TRUE(Form1->SaveDialog1->defaultSuffix().isEmpty());
}

TEST_F(DocumentsTest, MissingFileClearsTheEditorAndKeepsCaptionAndFolder)
{
    Ui::SetWholeText(editor, "old text");
    Form1->setWindowTitle(QStringLiteral("before"));
    Form1->SelectKind(Routines::DocumentKind::Cpp);
    const QString current = QDir::currentPath();
    const QString path = InFolder(QStringLiteral("нет такого.c"));

    Open(path);
    ASSERT_EQ(errors->messages.size(), 1);
    EXPECT_TRUE(errors->messages[0].contains(path)) << errors->messages[0].toStdString();
    // The kind and the path already belong to the missing file when reading fails, and the editor
    // is emptied. The caption and the current folder change only after a successful read.
    EXPECT_EQ(Kind(), Routines::DocumentKind::C);
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(Form1->windowTitle(), QStringLiteral("before"));
    EXPECT_EQ(QDir::currentPath(), current);
    EXPECT_EQ(state.FilePath, path.toStdString());

    // A later Save creates that file.
    Ui::SetWholeText(editor, "int x;");
    Form1->SpeedButton4->click();
    EXPECT_EQ(ReadBytes(path), "int x;\r\n");
}

TEST_F(DocumentsTest, FolderGivenAsTheFileIsReported)
{
    // Sets the state by hand and calls OpenFile directly, past the dialog and the button, so the
    // failure arrives as an exception instead of in the collected messages.
    state.FilePath = folder.toStdString();
    state.FileExt.clear();
    try {
        Form1->OpenFile();
        // Without this line an OpenFile that threw nothing would let the test pass.
        ADD_FAILURE() << "a folder opened as a document";
    } catch (const std::exception& failure) {
        EXPECT_NE(std::string(failure.what()).find("это папка"), std::string::npos) << failure.what();
    }
}

TEST_F(DocumentsTest, SaveOfAnUntitledDocumentAsksAndCancelWritesNothing)
{
    // The first half means nothing unless no path is set: with one, Save would write without
    // asking.
    ASSERT_TRUE(state.FilePath.empty());
    Ui::SetWholeText(editor, "текст");
    AnswerFileDialog(Form1->SaveDialog1, QString());
    Form1->SpeedButton4->click();
    EXPECT_TRUE(errors->messages.isEmpty());
    EXPECT_TRUE(state.FilePath.empty());
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());

    const QString path = InFolder(QStringLiteral("новый.cpp"));
    // The name is given without an extension, while the expected path ends in .cpp.
    AnswerFileDialog(Form1->SaveDialog1, InFolder(QStringLiteral("новый")));
    Form1->SpeedButton4->click();
    EXPECT_TRUE(errors->messages.isEmpty());
    EXPECT_EQ(state.FilePath, path.toStdString());
    // Five Cyrillic letters become five CP866 bytes, and the missing last break is added.
    EXPECT_EQ(ReadBytes(path), "\xE2\xA5\xAA\xE1\xE2\r\n"); // the kind's extension appended
    EXPECT_EQ(Form1->windowTitle(), path);                 // the caption names the new file
}

TEST_F(DocumentsTest, SaveAsReplacesAfterTheQuestionAndRetitles)
{
    const QString first = InFolder(QStringLiteral("первый.cpp"));
    const QString second = InFolder(QStringLiteral("второй.cpp"));
    WriteBytes(first, "one\r\n");
    WriteBytes(second, "old content of the second file\r\n");
    Open(first);
    Ui::SetWholeText(editor, "two" + Eol() + "lines");

    // Queued before the command, which asks while it runs. The expected list has exactly one
    // entry, so a second question would fail the test.
    questions->answers = {Ui::Answer::Yes};
    SaveAs(second);
    EXPECT_EQ(questions->questions, QStringList{QStringLiteral("Файл «второй.cpp» уже существует. Заменить его?")});
    EXPECT_TRUE(errors->messages.isEmpty());
    EXPECT_EQ(ReadBytes(second), "two\r\nlines\r\n");
    // The edit was made while the first file was open, yet it goes to the new file alone.
    EXPECT_EQ(ReadBytes(first), "one\r\n");
    EXPECT_EQ(state.FilePath, second.toStdString());
    EXPECT_EQ(state.FileExt, ".cpp");
    EXPECT_EQ(Form1->windowTitle(), second);

    // The filter follows the kind now chosen, not the open file's extension, and the cancelled
    // dialog leaves the path as it was.
    Form1->SelectKind(Routines::DocumentKind::C);
    AnswerFileDialog(Form1->SaveDialog1, QString());
    Form1->SpeedButton3->click();
    EXPECT_EQ(Form1->SaveDialog1->nameFilters(), QStringList{QStringLiteral("c (*.c)")});
    EXPECT_EQ(state.FilePath, second.toStdString());
}

TEST_F(DocumentsTest, FailedSaveAsKeepsTheDocumentAndTheOldFile)
{
    const QString first = InFolder(QStringLiteral("a.cpp"));
    const QString locked = InFolder(QStringLiteral("только чтение.cpp"));
    WriteBytes(first, "a\r\n");
    WriteBytes(locked, "keep me\r\n");
    // Read-only, so the question can be answered with Yes and the failure comes from the writing
    // itself.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    Open(first);
    Ui::SetWholeText(editor, "new text");

    questions->answers = {Ui::Answer::Yes}; // replace it: the write then fails
    SaveAs(locked);
    ASSERT_EQ(errors->messages.size(), 1);
    EXPECT_TRUE(errors->messages[0].contains(locked)) << errors->messages[0].toStdString();
    EXPECT_EQ(ReadBytes(locked), "keep me\r\n");
    // Path, caption and text still belong to the first document, so a later Save goes there and
    // the pupil's text is not lost.
    EXPECT_EQ(state.FilePath, first.toStdString());
    EXPECT_EQ(Form1->windowTitle(), first);
    EXPECT_EQ(Text(), "new text");
}

TEST_F(DocumentsTest, NewPutsTheTemplateOfTheKindAndKeepsTheDocument)
{
    const QString path = InFolder(QStringLiteral("prog.cpp"));
    WriteBytes(path, "old\r\n");
    Open(path);

    Form1->SelectKind(Routines::DocumentKind::C);
    // A template replaces the text only: the path and caption still name prog.cpp, which matters
    // for the Save at the end.
    Run("MenuItem19");
    EXPECT_EQ(Text(), Lines(Routines::CTemplateLines()));
    EXPECT_EQ(editor->lines(), 8);

    Form1->SelectKind(Routines::DocumentKind::Cpp);
    questions->answers = {Ui::Answer::No}; // the C template is an unsaved change
    Form1->SpeedButton5->click();
    EXPECT_EQ(questions->questions, QStringList{QStringLiteral("Сохранить изменения в «prog.cpp»?")});
    EXPECT_EQ(Text(), Lines(Routines::CppTemplateLines()));
    EXPECT_EQ(editor->lines(), 12);

    // A header has no template of its own and gets the C++ one.
    Form1->SelectKind(Routines::DocumentKind::Header);
    Form1->SpeedButton5->click();
    EXPECT_EQ(Text(), Lines(Routines::CppTemplateLines()));
    EXPECT_EQ(state.FilePath, path.toStdString());
    EXPECT_EQ(Form1->windowTitle(), path);

    Form1->MenuItem1Click(); // the template replaced the text as one edit
    // The C++ template was put twice, yet one undo leads back to the C template: putting the same
    // text again must not add an undo step.
    EXPECT_EQ(Text(), Lines(Routines::CTemplateLines()));

    // Save then overwrites the open file, once the pupil agrees to replace
    // the program in it.
    questions->questions.clear();
    questions->answers = {Ui::Answer::Yes};
    Form1->SpeedButton4->click();
    EXPECT_EQ(questions->questions, QStringList{QStringLiteral("Заменить программу в «prog.cpp» новым шаблоном?")});
    // The first line takes 12 bytes: 2 slashes, 6 letters of one byte each in CP866, a blank, the
    // "C" and the two bytes of the break.
    EXPECT_EQ(ReadBytes(path).substr(0, 12), "//\x98\xA0\xA1\xAB\xAE\xAD C\r\n");
}

TEST_F(DocumentsTest, SampleIsCreatedOnceBesideTheExecutableAndLoadedAfterwards)
{
    // Another kind is chosen first, so that the switch to C++ can be seen.
    Form1->SelectKind(Routines::DocumentKind::C);
    const QString sample = ExeDir() + QStringLiteral("first.cpp");
    Form1->SpeedButton10->click();
    EXPECT_TRUE(errors->messages.isEmpty()) << errors->messages.join('\n').toStdString();
    EXPECT_EQ(Kind(), Routines::DocumentKind::Cpp);
    EXPECT_EQ(state.FilePath, sample.toStdString());
    EXPECT_EQ(state.FileDir, ExeDir().toStdString());
    EXPECT_EQ(Form1->windowTitle(), sample);
    // ExeDir() ends with a slash and uses native separators, while Qt's current path has neither,
    // so both are brought to one form.
    EXPECT_EQ(QDir::currentPath() + QStringLiteral("/"), QDir::fromNativeSeparators(ExeDir()));
    EXPECT_EQ(Text(), Lines(Routines::SampleLines()));
    EXPECT_EQ(editor->lines(), 11);
    const std::string bytes = ReadBytes(sample);
    EXPECT_NE(bytes.find(" using namespace std; \r\n"), std::string::npos);
    // The sample's last line is empty and gets a break too, hence the two breaks in a row.
    const std::string end = "    cin.get();\r\n    return 0;\r\n }\r\n\r\n";
    // A shorter file would make the unsigned subtraction below wrap and substr throw, so the test
    // stops here instead.
    ASSERT_GT(bytes.size(), end.size());
    EXPECT_EQ(bytes.substr(bytes.size() - end.size()), end);

    // Later uses load what the pupil saved and leave the current folder alone.
    WriteBytes(sample, "\x8C\xAE\xEF \xAF\xE0\xAE\xA3\xE0\xA0\xAC\xAC\xA0\r\n");
    // Moves away from the executable's folder first; a second use that entered it again would then
    // show in the last check.
    QDir::setCurrent(folder);
    Run("MenuItem25");
    EXPECT_EQ(Text(), "Моя программа");
    EXPECT_EQ(ReadBytes(sample), "\x8C\xAE\xEF \xAF\xE0\xAE\xA3\xE0\xA0\xAC\xAC\xA0\r\n");
    EXPECT_EQ(QDir::currentPath(), QDir(folder).absolutePath());
}

TEST_F(DocumentsTest, SampleInAFolderThatCannotBeEnteredChangesOnlyTheKind)
{
    Form1->SelectKind(Routines::DocumentKind::Header);
    Ui::SetWholeText(editor, "keep");
    // The folder does not exist, so the command fails on entering it. The kind has been switched
    // by then, but the path and text have not been touched.
    state.ConfigDir = InFolder(QStringLiteral("нет папки/")).toStdString();
    Form1->SpeedButton10->click();
    ASSERT_EQ(errors->messages.size(), 1);
    EXPECT_EQ(Kind(), Routines::DocumentKind::Cpp);
    EXPECT_TRUE(state.FilePath.empty());
    EXPECT_EQ(Text(), "keep");
}

TEST_F(DocumentsTest, SampleThatCannotBeWrittenKeepsTheEditorAndNamesTheSample)
{
    ASSERT_TRUE(QDir().mkpath(ExeDir() + QStringLiteral("first.cpp"))); // a folder stands where the file should be
    Ui::SetWholeText(editor, "keep");
    Form1->setWindowTitle(QStringLiteral("before"));
    Form1->SpeedButton10->click();
    ASSERT_EQ(errors->messages.size(), 1);
    EXPECT_TRUE(errors->messages[0].contains(QStringLiteral("first.cpp"))) << errors->messages[0].toStdString();
    // This failure comes later than that of a folder that cannot be entered: path and folder
    // already name the sample, while the caption and the text wait for success.
    EXPECT_EQ(state.FilePath, (ExeDir() + QStringLiteral("first.cpp")).toStdString());
    EXPECT_EQ(state.FileDir, ExeDir().toStdString());
    EXPECT_EQ(Form1->windowTitle(), QStringLiteral("before"));
    EXPECT_EQ(Text(), "keep");
}

TEST_F(DocumentsTest, CodePageCommandsReReadTheFileFromDisk)
{
    const QString path = InFolder(QStringLiteral("win.cpp"));
    // The extra 0x98 becomes a third line without a break. CP1251 gives this byte no letter, and
    // it is expected to come through as U+0098.
    WriteBytes(path, kCp1251Text + "\x98");
    Open(path);
    const std::string asCp866 = Text();
    EXPECT_EQ(asCp866.find("Привет"), std::string::npos);

    // Shows that the re-read takes the file from disk: the edit is gone afterwards, and nothing
    // has been written.
    Ui::SetWholeText(editor, "unsaved edit");
    Run("MenuItem43"); // "Изменить кодировку из CP1251 в UTF8 "
    EXPECT_EQ(Text(), Lines({"Привет, мир!", "Ёлка", "\u0098"}));
    // Repeating the command must change nothing. Converting the text already in the editor would
    // spoil the letters on the second run.
    Run("MenuItem43");
    EXPECT_EQ(Text(), Lines({"Привет, мир!", "Ёлка", "\u0098"}));
    Run("MenuItem42");
    EXPECT_EQ(Text(), asCp866);
    EXPECT_EQ(Form1->windowTitle(), path);
    EXPECT_TRUE(errors->messages.isEmpty());

    // Either re-read makes the document a CP866 one: a Windows file read
    // with the CP1251 command is saved as a school file. The U+0098 that
    // CP866 cannot hold is asked about first; cancelling writes nothing.
    Run("MenuItem43");
    EXPECT_EQ(state.FileEncoding.encoding, Routines::TextEncoding::Cp866);
    EXPECT_EQ(Form1->EncodingLabel->text(), QStringLiteral("CP866"));
    QString asked;
    TestSupport::WhenDialogShown([&](QDialog* box) {
        // The cast is unchecked, so the first dialog to appear must be the message box; the file
        // dialog does not come up because the document has a path.
        asked = static_cast<QMessageBox*>(box)->text();
        box->reject();
    });
    Form1->SpeedButton4->click();
    EXPECT_TRUE(asked.contains(QStringLiteral("CP866"))) << asked.toStdString();
    EXPECT_EQ(ReadBytes(path), kCp1251Text + "\x98");
    // Without the U+0098 every character fits CP866, so this Save needs no question.
    Ui::SetWholeText(editor, Lines({"Привет, мир!", "Ёлка"}));
    Form1->SpeedButton4->click();
    // The file has now changed from CP1251 to CP866 bytes, which is why the CP866 command below
    // reads it correctly.
    EXPECT_EQ(ReadBytes(path), "\x8F\xE0\xA8\xA2\xA5\xE2, \xAC\xA8\xE0!\r\n\xF0\xAB\xAA\xA0\r\n");
    Run("MenuItem42");
    EXPECT_EQ(Text(), Lines({"Привет, мир!", "Ёлка"}));
    EXPECT_EQ(Form1->EncodingLabel->text(), QStringLiteral("CP866"));
}

TEST_F(DocumentsTest, CodePageCommandWithoutADocumentLeavesAnEmptyEditor)
{
    Ui::SetWholeText(editor, "text");
    Run("MenuItem42");
    // With no path there is nothing to read: the editor ends up empty, as after opening a missing
    // file, and one error is reported.
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(errors->messages.size(), 1);
}

TEST_F(DocumentsTest, MixedBreaksNulAndByteOrderMarkSurviveOpenAndSave)
{
    const QString path = InFolder(QStringLiteral("mixed.c"));
    // The length is given because of the NUL: 3 bytes of mark and 10 of text. The literal is split
    // after \xBF, since the "a" would otherwise be read as another hex digit of the escape.
    const std::string bytes("\xEF\xBB\xBF" "a\rb\nc\r\nd\0e", 13);
    WriteBytes(path, bytes);
    Open(path);
    // CR, LF and CR LF each count as one break, which makes four lines.
    EXPECT_EQ(editor->lines(), 4);
    Form1->SpeedButton4->click();
    // The mark and the NUL stay, the three breaks all become CR LF and a last one is added: 3 + 3
    // * 3 + 3 + 2 = 17 bytes.
    EXPECT_EQ(ReadBytes(path), std::string("\xEF\xBB\xBF" "a\r\nb\r\nc\r\nd\0e\r\n", 17));
}

TEST_F(DocumentsTest, LargeFileOpensInOneCall)
{
    std::string line = "    cout << \"\x91\xE3\xAC\xAC\xA0\" << a + b << endl;\r\n";
    std::string bytes;
    // The loop stops less than one line past 50 MB, so room for one more line spares any
    // reallocation.
    bytes.reserve(50 * 1024 * 1024 + line.size());
    while (bytes.size() < 50 * 1024 * 1024)
        bytes += line;
    const QString path = InFolder(QStringLiteral("big.cpp"));
    WriteBytes(path, bytes);
    Open(path);
    EXPECT_TRUE(errors->messages.isEmpty());
    // The file is made of whole lines of 39 bytes, 1344329 of them, so the division has no
    // remainder.
    EXPECT_EQ(editor->lines(), static_cast<int>(bytes.size() / line.size()));
    Form1->SpeedButton4->click();
    // Compared with == inside EXPECT_TRUE, because EXPECT_EQ would print both 50 MB strings on
    // failure.
    EXPECT_TRUE(ReadBytes(path) == bytes);
}

} // namespace

namespace {

// A load is no edit: nothing to undo and no changed line, over an earlier
// text that had both; the first keystroke afterwards is both again.
TEST_F(DocumentsTest, LoadedTextHasNoUndoAndNoChangedLines)
{
    editor->insert(QStringLiteral("before\nthe load\n"));
    // Makes sure there is something for the load to clear; without it the checks below could pass
    // for nothing.
    ASSERT_TRUE(editor->isUndoAvailable());
    const QString path = InFolder(QStringLiteral("загрузка.cpp"));
    WriteBytes(path, kCp866Text);
    questions->answers.push_back(Ui::Answer::No); // the earlier text goes
    Open(path);
    EXPECT_FALSE(editor->isUndoAvailable());
    // Covers both marks on every line, so one left over from the earlier text is found wherever it
    // stands.
    for (int line = 0; line < editor->lines(); ++line) {
        EXPECT_FALSE(Ui::IsLineModified(editor, line)) << line;
        EXPECT_FALSE(Ui::IsLineSaved(editor, line)) << line;
    }
    Ui::Send(editor, QsciScintilla::SCI_GOTOPOS, 0);
    Ui::Send(editor, QsciScintilla::SCI_ADDTEXT, 1, "x");
    EXPECT_TRUE(editor->isUndoAvailable());
    EXPECT_TRUE(Ui::IsLineModified(editor, 0));
}

// What the editor's listeners do after an edit happens once after a load:
// the line numbers get room for the new text's last number, and the text
// counts as changed for whoever follows it.
TEST_F(DocumentsTest, LoadedTextWidensTheLineNumbersAndCountsAsChanged)
{
    // Measured before the load, so that the growth can be seen.
    const int narrow = Ui::GutterWidth(editor);
    std::string lines;
    for (int i = 0; i < 123456; ++i)
        lines += "x\r\n";
    const QString path = InFolder(QStringLiteral("длинный.cpp"));
    WriteBytes(path, lines);
    // The spy must exist before the load, since it counts only signals sent after it was made.
    QSignalSpy changed(editor, &QsciScintilla::textChanged);
    Open(path);
    EXPECT_EQ(editor->lines(), 123456);
    EXPECT_GE(changed.count(), 1);
    const int wide = Ui::GutterWidth(editor);
    EXPECT_GT(wide, narrow);
    // Being wider than before is not enough: the last number has six digits and must fit, so the
    // width is held against Scintilla's own measure of "123456" in the line number style.
    EXPECT_GE(wide, editor->SendScintilla(QsciScintilla::SCI_TEXTWIDTH, QsciScintilla::STYLE_LINENUMBER, "123456"));
}

} // namespace
