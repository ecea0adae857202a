#pragma once
// Helpers for window tests: a temporary executable folder, the five windows
// built on it, a recorder for error boxes, and answers to modal dialogs.

#include "core/ProgramState.h"
#include "platform/ConsoleProcess.h"
#include "ui/forms/Unit1.h"
#include "ui/widgets/QuestionBox.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <deque>
#include <functional>
#include <string>
#include <vector>

class QDialog;
class QFileDialog;
class QsciScintilla;

namespace TestSupport {

// A console process that starts nothing and records each started line.
class LineRecordingProcess : public Platform::ConsoleProcess {
public:
    explicit LineRecordingProcess(std::vector<std::string>& starts) : starts_(starts) {}
    void SetCommandLine(const std::string& line) override { line_ = line; }
    std::string CommandLine() const override { return line_; }
    void Start() override { starts_.push_back(line_); }
    void WaitForEnd() override {}

private:
    std::vector<std::string>& starts_;
    std::string line_;
};

// Writes bytes to path (UTF-8 name), creating the file.
void WriteBytes(const QString& path, const std::string& bytes);
std::string ReadBytes(const QString& path);

// Test texts are written with "\n"; the editor breaks lines the system's
// way (CR LF on Windows). These convert between the two.
std::string WithEditorLineBreaks(QsciScintilla* editor, const std::string& lfText);
std::string WithLfLineBreaks(const std::string& text);

// Records the messages of error boxes instead of showing them.
class ErrorBoxRecorder {
public:
    ErrorBoxRecorder();
    ~ErrorBoxRecorder();
    QStringList messages;
};

// Answers the questions about unsaved changes and replaced files instead of
// showing them: each takes the next queued answer and is recorded. A
// question with no answer queued fails the test and is answered «Отмена»
// (or «Нет» where there is no «Отмена»).
class QuestionAnswerer {
public:
    QuestionAnswerer();
    ~QuestionAnswerer();
    std::deque<Ui::Answer> answers;
    QStringList questions;
};

// Runs action on the next modal dialog shown (or the current one), then
// lets the test go on; use before the call that shows the dialog.
void WhenDialogShown(std::function<void(QDialog*)> action);

// Answers the file dialog expected to be shown next: types path into its
// name field and accepts, or cancels when path is empty; a dialog that
// stays open is reported and closed, so a test never hangs.
void AnswerFileDialog(QFileDialog* dialog, const QString& path);

#ifndef _WIN32
// Root writes everywhere, so a test of what permissions stop runs as an
// ordinary user. Called as root, this reruns the current test in a child
// process as the user nobody (through setpriv), reports the child's failure
// here and returns true: the caller then returns at once. Called as any
// other user it returns false, and the test goes on in this process.
bool RerunAsOrdinaryUser();
#endif

// The five windows on a temporary executable folder. Files to lie beside
// the executable are written before Start; Start runs the entry's creation.
class WindowsFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the windows as the entry does, with arguments after the name.
    void Start(const QStringList& arguments = {});

    QString ExeDir() const;      // native separators, with a trailing one
    QString ExePath() const;     // ExeDir + "zevra"
    QString TempPath(const QString& name) const; // in a second, document folder

    Routines::ProgramState state;
    QTemporaryDir exeFolder;
    QString exeFolderOverride; // when set (before Start), the executable's folder instead of exeFolder
    QTemporaryDir documentFolder;
    ErrorBoxRecorder* errors = nullptr;
    QuestionAnswerer* questions = nullptr;
    QString savedCurrentDir;
};

} // namespace TestSupport
