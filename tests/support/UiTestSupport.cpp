/*
 * Steers window tests from outside the windows: hooks stand in for error boxes and questions, and
 * a polling timer reaches into modal dialogs while they block the test. The fixture installs both
 * hooks before a test can create the windows and removes them after the windows are gone, so boxes
 * raised during creation or destruction are caught too. Answers must be queued, and dialog actions
 * armed, before the call that triggers them. The rest handles raw bytes, line breaks, paths, and a
 * rerun without root's rights.
 */
#include "support/UiTestSupport.h"

#include "ui/widgets/ErrorGuard.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace TestSupport {

// The assertion leaves only this helper when the file can't be opened; the calling test goes on,
// marked as failed. No text mode is set, so line breaks reach the disk unchanged.
void WriteBytes(const QString& path, const std::string& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// A file that can't be opened gives the same empty string as an empty file.
std::string ReadBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

// Expects bare "\n": in Windows mode "a\nb" becomes "a\r\nb", but a "\r\n" passed in would become
// "\r\r\n".
std::string WithEditorLineBreaks(QsciScintilla* editor, const std::string& lfText)
{
    if (editor->eolMode() != QsciScintilla::EolWindows)
        return lfText;
    std::string text;
    text.reserve(lfText.size() + lfText.size() / 8);
    for (const char c : lfText) {
        if (c == '\n')
            text += '\r';
        text += c;
    }
    return text;
}

// Drops a "\r" only directly before "\n": "a\r\nb\r" becomes "a\nb\r".
std::string WithLfLineBreaks(const std::string& text)
{
    std::string lf;
    lf.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        lf += text[i];
    }
    return lf;
}

ErrorBoxRecorder::ErrorBoxRecorder()
{
    // The hook holds this object's address, so the destructor must clear it. Clearing sets an
    // empty hook and doesn't bring back an earlier one, so recorders must not overlap.
    Ui::SetErrorBoxHook([this](QWidget*, const QString& message) { messages << message; });
}

ErrorBoxRecorder::~ErrorBoxRecorder()
{
    Ui::SetErrorBoxHook({});
}

QuestionAnswerer::QuestionAnswerer()
{
    Ui::SetQuestionHook([this](QWidget*, const QString& question, bool withCancel) {
        questions << question;
        // The failure is only recorded; the code that asked still needs an answer to continue.
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected question: " << question.toStdString();
            return withCancel ? Ui::Answer::Cancel : Ui::Answer::No;
        }
        const Ui::Answer answer = answers.front();
        answers.pop_front();
        return answer;
    });
}

QuestionAnswerer::~QuestionAnswerer()
{
    Ui::SetQuestionHook({});
}

void WhenDialogShown(std::function<void(QDialog*)> action)
{
    // Polls from the event loop that the modal dialog runs; no sleeping.
    auto* timer = new QTimer;
    // An interval of 0 fires on each pass of the event loop, until a modal dialog is active.
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        // Stopped before the action, which may itself run an event loop and would otherwise be
        // entered again. Deletion is deferred because this code runs inside the timer's own
        // signal.
        timer->stop();
        timer->deleteLater();
        action(dialog);
    });
    timer->start();
}

void AnswerFileDialog(QFileDialog* expected, const QString& path)
{
    WhenDialogShown([expected, path](QDialog* shown) {
        EXPECT_EQ(shown, expected);
        // Typed into the name field as a pupil would: a visible save dialog
        // ignores selectFile while that field has the focus.
        auto* name = shown->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!path.isEmpty() && name != nullptr) {
            name->setText(path);
            shown->accept();
        }
        // Reached by an empty path, a missing name field or a refused accept; only a non-empty
        // path makes it a failure.
        if (shown->isVisible()) {
            EXPECT_TRUE(path.isEmpty()) << "the dialog did not take " << path.toStdString();
            shown->reject();
        }
    });
}

void WindowsFixture::SetUp()
{
    ASSERT_TRUE(exeFolder.isValid());
    ASSERT_TRUE(documentFolder.isValid());
    savedCurrentDir = QDir::currentPath();
    errors = new ErrorBoxRecorder;
    questions = new QuestionAnswerer;
}

void WindowsFixture::TearDown()
{
    // Goes first, while the hooks still catch what closing windows may ask or report.
    DestroyApplicationWindows();
    delete errors;
    errors = nullptr;
    // A leftover answer means that an expected question was never asked.
    EXPECT_TRUE(questions->answers.empty()) << "answers left unused: " << questions->answers.size();
    delete questions;
    questions = nullptr;
    // The temporary folders are removed after this, with the fixture, and Windows can't remove a
    // process's current folder.
    QDir::setCurrent(savedCurrentDir);
}

void WindowsFixture::Start(const QStringList& arguments)
{
    CreateApplicationWindows(state, ExePath(), arguments);
}

QString WindowsFixture::ExeDir() const
{
    if (!exeFolderOverride.isEmpty())
        return QDir::toNativeSeparators(exeFolderOverride + QStringLiteral("/"));
    return QDir::toNativeSeparators(exeFolder.path() + QStringLiteral("/"));
}

QString WindowsFixture::ExePath() const
{
    return ExeDir() + QStringLiteral("zevra");
}

QString WindowsFixture::TempPath(const QString& name) const
{
    return QDir::toNativeSeparators(documentFolder.path() + QStringLiteral("/") + name);
}

#ifndef _WIN32
// The child runs this function again, but its user id is no longer 0, so it gets false and runs
// the test body.
bool RerunAsOrdinaryUser()
{
    if (::geteuid() != 0)
        return false;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filter = QStringLiteral("--gtest_filter=%1.%2").arg(QString::fromUtf8(test->test_suite_name()),
                                                                      QString::fromUtf8(test->name()));
    // A copy of this program in a folder open to everyone, since the build
    // folder may lie in a folder that only root can enter.
    QTemporaryDir copyFolder;
    const QString program = copyFolder.path() + QStringLiteral("/") + QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const QFileDevice::Permissions open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                          QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                          QFileDevice::ExeOther;
    EXPECT_TRUE(copyFolder.isValid() && QFile::setPermissions(copyFolder.path(), open) &&
                QFile::copy(QCoreApplication::applicationFilePath(), program) && QFile::setPermissions(program, open));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("TMPDIR")); // root's own temporary folder may be closed to others
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The inherited working folder may be closed to the other user.
    child.setWorkingDirectory(QDir::rootPath());
    child.start(QStringLiteral("setpriv"), {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                            QStringLiteral("--clear-groups"), program, filter});
    const bool finished = child.waitForFinished(240000);
    const QString output = QString::fromUtf8(child.readAll());
    if (!finished) {
        child.kill();
        child.waitForFinished();
    }
    EXPECT_TRUE(finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0)
        << "as the user nobody:\n" << output.toStdString();
    // Exit code 0 alone isn't enough: a filter that matches nothing, or a skipped test, also ends
    // with 0.
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    return true;
}
#endif

} // namespace TestSupport
