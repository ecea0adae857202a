// The document's encoding through the main window: UTF-8 files open as text
// and save unchanged, the label shows the encoding, the question before a save
// would replace characters (Save, Save As and the build commands), and the
// settings' choice for new documents, the sample and files that are not UTF-8.
#include "support/UiTestSupport.h"

#include "core/settings/GccIni.h"
#include "core/document/Templates.h"
#include "platform/ConsoleProcess.h"
#include "ui/editor/EditorText.h"
#include "ui/widgets/ConsoleProcessComponent.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Routines::TextEncoding;
using TestSupport::ReadBytes;
using TestSupport::WriteBytes;

// Drives the main window through its buttons and menu and compares three things: the text in the
// editor, the encoding label and the bytes left on disk. Each test calls StartWith first, since it
// fills in editor and puts a recording process in place of the real one, so build commands only
// add entries to starts. Files to open are written byte by byte beforehand, then opened with
// OpenPath or passed as an argument. Clicks that may raise the encoding question run inside
// Answering, which replies to the box and hands back its text; an empty result proves that nothing
// was asked.
class EncodingsTest : public TestSupport::WindowsFixture {
protected:
    // The program's settings are loaded during Start, so a test that needs its own gcc.ini, or a
    // document named in arguments, must write that file before this call.
    void StartWith(const QStringList& arguments = {})
    {
        Start(arguments);
        editor = Form1->SynEdit1;
        Form1->ProcessUTF8_1->SetImplementation(std::make_unique<TestSupport::LineRecordingProcess>(starts));
    }

    // Runs action; answers the encoding question, if it comes, with the
    // button of that name (empty: closes it). Returns the question's text,
    // empty when none was asked.
    QString Answering(const char* button, const std::function<void()>& action)
    {
        QString asked;
        // The question runs its own event loop inside action, so code after action() comes too
        // late to answer it. A timer with interval 0 keeps firing in that nested loop and finds
        // the box from there.
        QTimer watcher;
        watcher.setInterval(0);
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // No modal window yet, or a different kind such as the file dialog of Save As: keep
            // polling until a message box is on top.
            if (box == nullptr)
                return;
            // Stopped before the click, so only one box per call is answered.
            watcher.stop();
            // An unexpected box fails the test here but is still answered below, so the run does
            // not hang on it.
            EXPECT_EQ(box->objectName(), QStringLiteral("EncodingQuestion"));
            asked = box->text();
            // An empty name could match a button without an object name, so *button is tested as
            // well. Both an empty and an unknown name end in reject().
            if (auto* chosen = box->findChild<QPushButton*>(QString::fromLatin1(button)); chosen != nullptr && *button)
                chosen->click();
            else
                box->reject();
        });
        watcher.start();
        action();
        watcher.stop();
        return asked;
    }

    // The reply to the file dialog has to be prepared before the click that opens it.
    void OpenPath(const QString& path)
    {
        TestSupport::AnswerFileDialog(Form1->OpenDialog1, path);
        Form1->SpeedButton6->click();
    }

    // The text comes without the file's final line break, while a save writes one: "a\n" on disk
    // compares as "a" here.
    std::string Text() const { return Ui::WholeText(editor); }
    std::string Eol() const { return Ui::EditorLineBreak(editor); }
    QString Label() const { return Form1->EncodingLabel->text(); }

    QsciScintilla* editor = nullptr;
    // One command line per process started, in order.
    std::vector<std::string> starts;
};

TEST_F(EncodingsTest, Utf8SourceFromLinuxOpensReadableAndSavesUnchanged)
{
    StartWith();
    // The LF line breaks matter as much as the letters: the save must not turn them into CRLF.
    const std::string bytes = "// Сумма чисел\n#include <stdio.h>\nint main() { puts(\"Ёлка ╔═╗ №1\"); }\n";
    const QString path = TempPath(QStringLiteral("сумма.c"));
    WriteBytes(path, bytes);
    OpenPath(path);
    EXPECT_TRUE(errors->messages.isEmpty()) << errors->messages.join('\n').toStdString();
    EXPECT_EQ(Text(), "// Сумма чисел" + Eol() + "#include <stdio.h>" + Eol() + "int main() { puts(\"Ёлка ╔═╗ №1\"); }");
    EXPECT_EQ(Label(), QStringLiteral("UTF-8"));
    EXPECT_EQ(Answering("", [this] { Form1->SpeedButton4->click(); }), QString());
    EXPECT_EQ(ReadBytes(path), bytes);

    // A pupil's addition that CP866 could not hold needs no question here.
    Ui::SetWholeText(editor, Text() + Eol() + "// café €");
    EXPECT_EQ(Answering("", [this] { Form1->SpeedButton4->click(); }), QString());
    EXPECT_EQ(ReadBytes(path), bytes + "// café €\n");
}

TEST_F(EncodingsTest, FaultyBytesOfAUtf8DocumentSurviveASave)
{
    StartWith();
    // The length is given because the text holds a zero byte, at which a plain literal would end.
    // The 20 bytes are the 3 of the BOM, 15 of content and CR LF; the content mixes a byte UTF-8
    // never uses, a lead byte without its continuation and an encoded surrogate with a valid Ж.
    const std::string bytes("\xEF\xBB\xBF// \xFF\xC3( \xED\xA0\x80 \0 Ж\r\n", 20);
    const QString path = TempPath(QStringLiteral("broken.cpp"));
    WriteBytes(path, bytes);
    OpenPath(path);
    EXPECT_EQ(Label(), QStringLiteral("UTF-8 с BOM"));
    EXPECT_EQ(Answering("", [this] { Form1->SpeedButton4->click(); }), QString());
    EXPECT_EQ(ReadBytes(path), bytes);
    EXPECT_TRUE(errors->messages.isEmpty()) << errors->messages.join('\n').toStdString();
}

TEST_F(EncodingsTest, LabelFollowsEveryDocument)
{
    StartWith();
    EXPECT_EQ(Label(), QStringLiteral("CP866")) << "an untitled document";
    const QString bom = TempPath(QStringLiteral("bom.cpp"));
    WriteBytes(bom, "\xEF\xBB\xBFint x; // щ\r\n");
    OpenPath(bom);
    EXPECT_EQ(Label(), QStringLiteral("UTF-8 с BOM"));
    Form1->SpeedButton4->click();
    EXPECT_EQ(ReadBytes(bom), "\xEF\xBB\xBFint x; // щ\r\n");

    const QString cp866 = TempPath(QStringLiteral("dos.cpp"));
    // 0x8F cannot begin a UTF-8 character, so the file falls to CP866.
    WriteBytes(cp866, "// \x8F\xE0\xA8\xA2\xA5\xE2 \xC9\xCD\xBB\r\n");
    OpenPath(cp866);
    EXPECT_EQ(Label(), QStringLiteral("CP866"));
    EXPECT_EQ(Text(), "// Привет ╔═╗");
    Form1->SpeedButton4->click();
    EXPECT_EQ(ReadBytes(cp866), "// \x8F\xE0\xA8\xA2\xA5\xE2 \xC9\xCD\xBB\r\n");
    EXPECT_EQ(Form1->StatusBar1->findChild<QLabel*>(QStringLiteral("EncodingLabel")), Form1->EncodingLabel);
}

TEST_F(EncodingsTest, SaveAsksBeforeReplacingAndCancelWritesNothing)
{
    StartWith();
    const QString path = TempPath(QStringLiteral("кафе.cpp"));
    WriteBytes(path, "\x8F\xE0\xA8\xA2\xA5\xE2\r\n");
    OpenPath(path);
    Ui::SetWholeText(editor, "Привет" + Eol() + "// café «№»");

    const QString asked = Answering("CancelSaveButton", [this] { Form1->SpeedButton4->click(); });
    EXPECT_TRUE(asked.contains(QStringLiteral("«é» (U+00E9) в строке 2"))) << asked.toStdString();
    EXPECT_TRUE(asked.contains(QStringLiteral("««» (U+00AB) в строке 2"))) << asked.toStdString();
    // The question puts each character in «», so this text would appear only if № itself were
    // listed.
    EXPECT_FALSE(asked.contains(QStringLiteral("«№»"))) << "CP866 holds №";
    EXPECT_EQ(ReadBytes(path), "\x8F\xE0\xA8\xA2\xA5\xE2\r\n");
    EXPECT_EQ(Label(), QStringLiteral("CP866"));

    // The cancelled save left the edited text in place, so the same click asks again. This answer
    // changes the document's encoding too, as the label shows.
    EXPECT_FALSE(Answering("SaveAsUtf8Button", [this] { Form1->SpeedButton4->click(); }).isEmpty());
    EXPECT_EQ(ReadBytes(path), "Привет\r\n// café «№»\r\n");
    EXPECT_EQ(Label(), QStringLiteral("UTF-8"));
    EXPECT_TRUE(errors->messages.isEmpty());
}

TEST_F(EncodingsTest, CancelledSaveAsOfAnUntitledDocumentLeavesItUntitled)
{
    StartWith();
    // A marker title: a cancelled save that still renamed the window would overwrite it.
    Form1->setWindowTitle(QStringLiteral("before"));
    Ui::SetWholeText(editor, "€");
    const QString path = TempPath(QStringLiteral("new.cpp"));
    TestSupport::AnswerFileDialog(Form1->SaveDialog1, path);
    EXPECT_FALSE(Answering("CancelSaveButton", [this] { Form1->SpeedButton3->click(); }).isEmpty());
    EXPECT_EQ(state.FilePath, "");
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(Form1->windowTitle(), QStringLiteral("before"));
}

TEST_F(EncodingsTest, BuildCommandsAskBeforeTheirSaveAndCancelRunsNothing)
{
    StartWith();
    const QString path = TempPath(QStringLiteral("prog.cpp"));
    // The path is set directly and no file exists there, so a file found later can only come from
    // the command's own save.
    state.FilePath = path.toStdString();
    Ui::SetWholeText(editor, "int main() { /* café */ }");
    for (QToolButton* command : {Form1->SpeedButton1, Form1->SpeedButton8, Form1->SpeedButton11})
        EXPECT_FALSE(Answering("CancelSaveButton", [command] { command->click(); }).isEmpty()) << command->objectName().toStdString();
    EXPECT_TRUE(starts.empty());
    EXPECT_FALSE(QFile::exists(path));
    // Nor may any other file, under whatever name, be left in the folder.
    EXPECT_EQ(QDir(documentFolder.path()).entryList(QDir::Files), QStringList());

    EXPECT_FALSE(Answering("SaveAsUtf8Button", [this] { Form1->SpeedButton1->click(); }).isEmpty());
    EXPECT_EQ(ReadBytes(path), "int main() { /* café */ }\r\n");
    ASSERT_FALSE(starts.empty());
    EXPECT_EQ(starts[0], "g++ prog.cpp -o prog.exe") << "a UTF-8 source needs no input character set on Linux";
    // The document is UTF-8 since the last answer, so the next command saves without asking and
    // starts exactly one more process.
    const std::size_t before = starts.size();
    EXPECT_EQ(Answering("", [this] { Form1->SpeedButton8->click(); }), QString());
    EXPECT_EQ(starts.size(), before + 1);
}

TEST_F(EncodingsTest, SettingsChoiceDecidesNewDocumentsTheSampleAndCodePageFiles)
{
    WriteBytes(ExeDir() + QStringLiteral("gcc.ini"), "[System]\r\nDirGCC=\r\nactiv_compil=1\r\nOpenEncoding=UTF8\r\n");
    StartWith();
    EXPECT_EQ(state.OpenEncoding, TextEncoding::Utf8);
    Form1->SpeedButton10->click(); // the sample, created now
    EXPECT_EQ(Label(), QStringLiteral("UTF-8"));
    const std::string sample = ReadBytes(ExeDir() + QStringLiteral("first.cpp"));
    EXPECT_NE(sample.find("cout << \"Это моя первая С++-программа.\";\r\n"), std::string::npos) << sample;

    const QString path = TempPath(QStringLiteral("новый.cpp"));
    state.FilePath = path.toStdString();
    // Set to CP866 so that the UTF-8 label after New can only come from the settings' choice, not
    // from the previous document.
    state.FileEncoding = {TextEncoding::Cp866, false, false};
    Form1->SpeedButton5->click(); // New: the template
    EXPECT_EQ(Label(), QStringLiteral("UTF-8"));
    // New kept the path, so this saves to it without a dialog.
    Form1->SpeedButton4->click();
    // rfind from position 0 returns 0 only if the file begins with this line.
    EXPECT_EQ(ReadBytes(path).rfind("//Шаблон C++\r\n", 0), 0u);

    // A file that is not UTF-8 is read as CP866.
    const QString dos = TempPath(QStringLiteral("dos.cpp"));
    WriteBytes(dos, "\x8F\xE0\xA8\xA2\xA5\xE2\r\n");
    OpenPath(dos);
    EXPECT_EQ(Text(), "Привет");
    EXPECT_EQ(Label(), QStringLiteral("CP866"));
}

TEST_F(EncodingsTest, Cp1251ChoiceReadsTheCommandLineDocument)
{
    WriteBytes(ExeDir() + QStringLiteral("gcc.ini"), "[System]\r\nDirGCC=\r\nactiv_compil=1\r\nOpenEncoding=CP1251\r\n");
    const QString path = TempPath(QStringLiteral("win.cpp"));
    // The last byte before the line break, 0x88, is € in CP1251, so both the letters and that sign
    // must survive the round trip.
    WriteBytes(path, "\xCF\xF0\xE8\xE2\xE5\xF2 \x88\r\n");
    StartWith({path});
    EXPECT_EQ(Text(), "Привет €");
    EXPECT_EQ(Label(), QStringLiteral("CP1251"));
    Form1->SpeedButton4->click();
    EXPECT_EQ(ReadBytes(path), "\xCF\xF0\xE8\xE2\xE5\xF2 \x88\r\n");
}

// A file taken for UTF-8 stays UTF-8 until it is re-read: after the re-read,
// with either command, the document is a CP866 one. «кипа» read as CP1251
// becomes «РєРёРїР°», which CP866 holds, so nothing is asked.
TEST_F(EncodingsTest, ReReadOfAUtf8FileSavesItAsCp866)
{
    StartWith();
    const QString path = TempPath(QStringLiteral("linux.cpp"));
    WriteBytes(path, "// кипа\nint s;\n");
    OpenPath(path);
    EXPECT_EQ(Label(), QStringLiteral("UTF-8"));
    Form1->MenuItem(QStringLiteral("MenuItem43"))->trigger();
    EXPECT_EQ(Text(), "// РєРёРїР°" + Eol() + "int s;");
    EXPECT_EQ(Label(), QStringLiteral("CP866"));
    EXPECT_EQ(Answering("", [this] { Form1->SpeedButton4->click(); }), QString());
    // Each letter becomes two characters: к is D0 BA in UTF-8, CP1251 reads that as Рє, and CP866
    // writes it as 90 F3. The LF breaks of the source are saved as CRLF after the re-read.
    EXPECT_EQ(ReadBytes(path), "// \x90\xF3\x90\xF1\x90\xF5\x90\xF8\r\nint s;\r\n");
}

} // namespace
