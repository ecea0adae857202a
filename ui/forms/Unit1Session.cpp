// TForm1: closing the window (Exit, the close box) and the end of the
// system session, neither of which may lose unsaved text without a word.
#include "ui/forms/Unit1.h"

#include "base/Errors.h"
#include "core/document/Recovery.h"
#include "ui/editor/EditorText.h"
#include "ui/widgets/ErrorGuard.h"
#include "ui/widgets/PerUserFolder.h"
#include "ui/widgets/TextConversion.h"

#include <Qsci/qsciscintilla.h>

#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QSessionManager>

// mayClose starts out false, so if MayDiscardDocument throws under the guard, the event is ignored
// and the window stays open with its text.
void TForm1::closeEvent(QCloseEvent* event)
{
    bool mayClose = false;
    Ui::RunGuarded(this, [this, &mayClose] { mayClose = sessionAnswered_ || MayDiscardDocument(); });
    if (mayClose)
        QMainWindow::closeEvent(event);
    else
        event->ignore();
}

void TForm1::ConnectSessionEnd()
{
    // An answer holds only for the text it was given for: the next edit withdraws it, and a later
    // close asks again.
    connect(SynEdit1, &QsciScintilla::textChanged, this, [this] { sessionAnswered_ = false; });
#ifndef QT_NO_SESSIONMANAGER
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        // Without unsaved changes the && stops before allowsInteraction(), so the session manager
        // is asked for permission only when there is a question to put; release() below gives that
        // permission back.
        const bool mayAsk = Ui::HasUnsavedChanges(SynEdit1) && manager.allowsInteraction();
        if (!EndOfSession(mayAsk))
            manager.cancel();
        if (mayAsk)
            manager.release();
    });
#endif
}

bool TForm1::EndOfSession(bool mayAsk)
{
    if (!Ui::HasUnsavedChanges(SynEdit1))
        return true;
    if (mayAsk) {
        bool mayEnd = false;
        Ui::RunGuarded(this, [this, &mayEnd] { mayEnd = MayDiscardDocument(); });
        sessionAnswered_ = mayEnd;
        return mayEnd;
    }
    // No one can be asked: the text goes to the first folder that takes it.
    const std::string text = Ui::WholeText(SynEdit1);
    // A folder that throws ZevraError is passed over for the next one; break ends the loop at the
    // first success.
    for (const std::string& folder : RecoveryFolders()) {
        try {
            QDir().mkpath(Ui::ToQString(folder));
            Routines::WriteRecoveryFile(folder, CurrentKind(), text);
            break;
        } catch (const Routines::ZevraError&) {
        }
    }
    // Lets a closeEvent that follows pass without a question that no one can answer.
    sessionAnswered_ = true;
    return true;
}

std::vector<std::string> TForm1::RecoveryFolders() const
{
    return {state_.ExeDir, Ui::ToUtf8(Ui::PerUserFolderPath())};
}

// Gathers the notices of all the folders, skipping one that fails; a null QString means there is
// nothing to report.
QString TForm1::TakeRecoveryReport(const std::vector<std::string>& folders)
{
    std::vector<std::string> paths;
    for (const std::string& folder : folders) {
        try {
            for (std::string& path : Routines::TakeRecoveryNotice(folder))
                paths.push_back(std::move(path));
        } catch (const Routines::ZevraError&) {
        }
    }
    return paths.empty() ? QString() : Ui::ToQString(Routines::RecoveryMessage(paths));
}
