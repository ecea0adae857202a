#include "ui/editor/TrailingBlanks.h"

#include "ui/editor/EditorSend.h"

#include <Qsci/qsciscintilla.h>

#include <QEvent>
#include <QTimer>

#include <algorithm>

namespace Ui {
namespace {

// The token of the container action that marks a trim's undo step.
constexpr long kTrimToken = 0x7472696D; // "trim"

} // namespace

TrailingBlanks::TrailingBlanks(QsciScintilla* editor)
    : QObject(editor)
    , editor_(editor)
{
    setObjectName(QStringLiteral("TrailingBlanks"));
    connect(editor, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char*, int, int linesAdded, int, int, int, int token, int) {
                if ((type & QsciScintilla::SC_MOD_CONTAINER) != 0 && token == kTrimToken)
                    trimReplayed_ = true;
                OnModified(position, type, linesAdded);
            });
    // Caret moves made by code show up here; the trim waits until the
    // editor has finished drawing.
    connect(editor, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int) {
        if (!pending_.empty())
            ScheduleTrim();
    });
    editor->installEventFilter(this);
    editor->viewport()->installEventFilter(this);
}

bool TrailingBlanks::eventFilter(QObject* watched, QEvent* event)
{
    // Only what the pupil types, pastes or drops counts as editing; text
    // that commands put in (templates, snippets) keeps its blanks. The
    // flag lasts until the queued look after the event, which also finds
    // the lines the caret has left by key or by mouse.
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::Drop:
        userInput_ = true;
        ScheduleTrim();
        break;
    case QEvent::FocusOut:
        if (!pending_.empty())
            ScheduleTrim();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void TrailingBlanks::ScheduleTrim()
{
    if (scheduled_)
        return;
    scheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        scheduled_ = false;
        userInput_ = false;
        TrimLinesLeft();
    });
}

void TrailingBlanks::OnModified(int position, int modificationType, int linesAdded)
{
    const bool insert = (modificationType & QsciScintilla::SC_MOD_INSERTTEXT) != 0;
    const bool remove = (modificationType & QsciScintilla::SC_MOD_DELETETEXT) != 0;
    if (!insert && !remove)
        return;
    const long line = Send(editor_, QsciScintilla::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
    if (linesAdded != 0)
        ShiftPendingLines(line, linesAdded);
    // Our own trimming, undo and redo do not make lines pending: undoing a
    // trim brings the blanks back for good, and the redo history survives.
    const int replayed = QsciScintilla::SC_PERFORMED_UNDO | QsciScintilla::SC_PERFORMED_REDO;
    if (trimming_ || !userInput_ || (modificationType & replayed) != 0)
        return;
    AddPending(line, insert && linesAdded > 0 ? line + linesAdded : line);
}

void TrailingBlanks::ShiftPendingLines(long line, int linesAdded)
{
    for (LineRange& range : pending_) {
        if (linesAdded > 0) {
            if (range.first > line)
                range.first += linesAdded;
            if (range.last > line)
                range.last += linesAdded;
        } else {
            // Lines line+1 .. line-linesAdded were joined into line.
            const long removedLast = line - linesAdded;
            auto shift = [&](long value) {
                if (value > removedLast)
                    return value + linesAdded;
                return value > line ? line : value;
            };
            range.first = shift(range.first);
            range.last = shift(range.last);
        }
    }
}

void TrailingBlanks::AddPending(long first, long last)
{
    for (LineRange& range : pending_) {
        if (first <= range.last + 1 && last + 1 >= range.first) {
            range.first = std::min(range.first, first);
            range.last = std::max(range.last, last);
            return;
        }
    }
    pending_.push_back({first, last});
}

void TrailingBlanks::TrimLinesLeft()
{
    if (trimming_ || pending_.empty())
        return;
    const long caretLine = Send(editor_, QsciScintilla::SCI_LINEFROMPOSITION,
                                static_cast<unsigned long>(Send(editor_, QsciScintilla::SCI_GETCURRENTPOS)));
    const long lineCount = Send(editor_, QsciScintilla::SCI_GETLINECOUNT);
    std::vector<LineRange> work;
    work.swap(pending_);
    trimming_ = true;
    bool grouped = false;
    for (const LineRange& range : work) {
        for (long line = range.first; line <= range.last && line < lineCount; ++line) {
            if (line == caretLine) {
                pending_.push_back({line, line});
                continue;
            }
            TrimLine(line, grouped);
        }
    }
    if (grouped)
        Send(editor_, QsciScintilla::SCI_ENDUNDOACTION);
    trimming_ = false;
}

void TrailingBlanks::TrimLine(long line, bool& grouped)
{
    const auto l = static_cast<unsigned long>(line);
    const long start = Send(editor_, QsciScintilla::SCI_POSITIONFROMLINE, l);
    const long end = Send(editor_, QsciScintilla::SCI_GETLINEENDPOSITION, l);
    long kept = end;
    while (kept > start && IsBlank(Send(editor_, QsciScintilla::SCI_GETCHARAT, static_cast<unsigned long>(kept - 1))))
        --kept;
    if (kept == end)
        return;
    // The group opens only when something is removed: an empty one would
    // still cut off the redo history.
    if (!grouped) {
        Send(editor_, QsciScintilla::SCI_BEGINUNDOACTION);
        Send(editor_, QsciScintilla::SCI_ADDUNDOACTION, U(kTrimToken), 0);
        grouped = true;
    }
    Send(editor_, QsciScintilla::SCI_DELETERANGE, static_cast<unsigned long>(kept), end - kept);
}

void TrailingBlanks::Undo()
{
    do {
        trimReplayed_ = false;
        Send(editor_, QsciScintilla::SCI_UNDO);
    } while (trimReplayed_ && Send(editor_, QsciScintilla::SCI_CANUNDO) != 0);
    trimReplayed_ = false;
}

void TrailingBlanks::Redo()
{
    // A trim's step comes after the one it goes with. Scintilla cannot tell
    // what the next step is without redoing it, so each following step is
    // redone, and undone again when it was not a trim.
    trimReplayed_ = false;
    Send(editor_, QsciScintilla::SCI_REDO);
    if (Send(editor_, QsciScintilla::SCI_CANREDO) == 0) {
        trimReplayed_ = false;
        return;
    }
    // The caret stays where the step's redo put it: a trim only shortens
    // other lines, and the look ahead's undo would move it.
    const long caret = Send(editor_, QsciScintilla::SCI_GETCURRENTPOS);
    const long line = Send(editor_, QsciScintilla::SCI_LINEFROMPOSITION, U(caret));
    const long column = Send(editor_, QsciScintilla::SCI_GETCOLUMN, U(caret));
    lookingAhead_ = true;
    while (Send(editor_, QsciScintilla::SCI_CANREDO) != 0) {
        trimReplayed_ = false;
        Send(editor_, QsciScintilla::SCI_REDO);
        if (!trimReplayed_) {
            Send(editor_, QsciScintilla::SCI_UNDO);
            break;
        }
    }
    lookingAhead_ = false;
    trimReplayed_ = false;
    Send(editor_, QsciScintilla::SCI_GOTOPOS, U(Send(editor_, QsciScintilla::SCI_FINDCOLUMN, U(line), column)));
}

void UndoStep(QsciScintilla* editor)
{
    if (auto* trailingBlanks = editor->findChild<TrailingBlanks*>())
        trailingBlanks->Undo();
    else
        editor->undo();
}

void RedoStep(QsciScintilla* editor)
{
    if (auto* trailingBlanks = editor->findChild<TrailingBlanks*>())
        trailingBlanks->Redo();
    else
        editor->redo();
}

} // namespace Ui
