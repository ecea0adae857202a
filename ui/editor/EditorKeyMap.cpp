/*
 * Runs the editor's keyboard commands from a table of key combinations and actions, which the
 * constructor fills after removing the bindings of QScintilla and Scintilla. The event filter
 * brings each key press to one normal form with MapKey, lets AsColumnMove change it while column
 * mode is on, and looks the result up in the table. A bound key runs its action and goes no
 * further. An unbound one passes on to QScintilla, unless the filter swallows it because just one
 * of Ctrl and Alt is held.
 */
#include "ui/editor/EditorKeyMap.h"

#include "ui/editor/EditorCommands.h"
#include "ui/editor/EditorFolding.h"
#include "ui/editor/NewLine.h"
#include "ui/editor/SmartTabs.h"
#include "ui/editor/TrailingBlanks.h"

#include <Qsci/qscicommandset.h>
#include <Qsci/qsciscintilla.h>

#include <QKeyEvent>

namespace Ui {
namespace {

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kAlt = Qt::AltModifier;
const Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
const Qt::KeyboardModifiers kAltShift = Qt::AltModifier | Qt::ShiftModifier;
const Qt::KeyboardModifiers kCtrlAltShift = Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier;

QKeyCombination K(Qt::KeyboardModifiers modifiers, Qt::Key key)
{
    return QKeyCombination(modifiers, key);
}

// The digit under a Shift-ed symbol of the top row, in the English and the
// Russian layouts.
int DigitOfShiftedSymbol(int key)
{
    // With Shift held, Qt reports the symbol and not the digit: the 2 key arrives as @ in the
    // English layout and as a double quote in the Russian one, and both give 2. The result -1
    // means the key is no such symbol.
    switch (key) {
    case Qt::Key_ParenRight: return 0;
    case Qt::Key_Exclam: return 1;
    case Qt::Key_At:
    case Qt::Key_QuoteDbl: return 2;
    case Qt::Key_NumberSign:
    case 0x2116: return 3; // "№"
    case Qt::Key_Dollar:
    case Qt::Key_Semicolon: return 4;
    case Qt::Key_Percent: return 5;
    case Qt::Key_AsciiCircum:
    case Qt::Key_Colon: return 6;
    case Qt::Key_Ampersand:
    case Qt::Key_Question: return 7;
    case Qt::Key_Asterisk: return 8;
    case Qt::Key_ParenLeft: return 9;
    default: return -1;
    }
}

// The Latin letter on the key of a Cyrillic letter in the Russian layout.
int LatinOfCyrillic(int key)
{
    // Both strings run along the keyboard rows in the same order, so one index names one physical
    // key: Я at index 19 gives Z. Capitals are enough because Qt reports letter keys by their
    // upper-case code. Adding a letter to one string needs its partner at the same place in the
    // other.
    static const char16_t cyrillic[] = u"ЙЦУКЕНГШЩЗФЫВАПРОЛДЯЧСМИТЬ";
    static const char latin[] = "QWERTYUIOPASDFGHJKLZXCVBNM";
    for (int i = 0; cyrillic[i] != 0; ++i) {
        if (cyrillic[i] == key)
            return latin[i];
    }
    return -1;
}

} // namespace

QKeyCombination EditorKeyMap::MapKey(const QKeyEvent* event)
{
    // Drops flags such as the keypad one, so that keypad keys find the same entries as the main
    // keys.
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    int key = event->key();
    // Qt sends the keypad's Enter as Key_Enter and Shift+Tab as Key_Backtab. Shift stays in the
    // modifiers, so Backtab finds the Shift+Tab entry.
    if (key == Qt::Key_Enter)
        key = Qt::Key_Return;
    else if (key == Qt::Key_Backtab)
        key = Qt::Key_Tab;
    // Shift alone with a symbol is ordinary text and stays as it is. With Ctrl+Shift an
    // exclamation mark becomes 1, which finds the entry that toggles bookmark 1.
    if ((modifiers & Qt::ShiftModifier) && (modifiers & (Qt::ControlModifier | Qt::AltModifier))) {
        const int digit = DigitOfShiftedSymbol(key);
        if (digit >= 0)
            key = Qt::Key_0 + digit;
    }
    // Makes the letter commands independent of the layout: Ctrl+Я becomes Ctrl+Z. Without Ctrl or
    // Alt the Cyrillic letter is text and is left alone.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier)) {
        const int latin = LatinOfCyrillic(key);
        if (latin >= 0)
            key = latin;
    }
    return QKeyCombination(modifiers, static_cast<Qt::Key>(key));
}

// The bookmark and word-mark actions hold the marks pointer, so it must stay valid as long as keys
// can reach this filter. The map itself is a child of the editor and is deleted with it.
EditorKeyMap::EditorKeyMap(QsciScintilla* editor, EditorMarksState* marks)
    : QObject(editor)
    , editor_(editor)
    , marks_(marks)
{
    setObjectName(QStringLiteral("EditorKeyMap"));
    // Off with every binding QScintilla and Scintilla bring along.
    editor->standardCommands()->clearKeys();
    editor->standardCommands()->clearAlternateKeys();
    editor->SendScintilla(QsciScintilla::SCI_CLEARALLCMDKEYS);

    BuildMovement();
    BuildEditing();
    BuildMarksAndFolding();
    // From here on key events come to eventFilter before the editor's own handlers, which is what
    // lets a bound key be consumed.
    editor->installEventFilter(this);
}

void EditorKeyMap::Bind(QKeyCombination key, Action action)
{
    // Binding a key a second time replaces its earlier action without notice, so among the Build
    // methods the last one called wins.
    actions_[key.toCombined()] = std::move(action);
}

void EditorKeyMap::BindMessage(QKeyCombination key, unsigned int message)
{
    QsciScintilla* editor = editor_;
    Bind(key, [editor, message] { editor->SendScintilla(message); });
}

std::vector<QKeyCombination> EditorKeyMap::BoundKeys() const
{
    // Unpacks each table key into a combination, the reverse of what Bind does; the order is the
    // one in which actions_ iterates.
    std::vector<QKeyCombination> keys;
    keys.reserve(actions_.size());
    for (const auto& entry : actions_)
        keys.push_back(QKeyCombination::fromCombined(entry.first));
    return keys;
}

void EditorKeyMap::BuildMovement()
{
    using S = QsciScintilla;
    // Caret moves; with Shift the same move extends the selection.
    struct Move {
        Qt::KeyboardModifiers modifiers;
        Qt::Key key;
        unsigned int move;
        unsigned int extend;
    };
    const Move moves[] = {
        {kNone, Qt::Key_Left, S::SCI_CHARLEFT, S::SCI_CHARLEFTEXTEND},
        {kNone, Qt::Key_Right, S::SCI_CHARRIGHT, S::SCI_CHARRIGHTEXTEND},
        {kCtrl, Qt::Key_Left, S::SCI_WORDLEFT, S::SCI_WORDLEFTEXTEND},
        {kCtrl, Qt::Key_Right, S::SCI_WORDRIGHT, S::SCI_WORDRIGHTEXTEND},
        {kNone, Qt::Key_Up, S::SCI_LINEUP, S::SCI_LINEUPEXTEND},
        {kNone, Qt::Key_Down, S::SCI_LINEDOWN, S::SCI_LINEDOWNEXTEND},
        {kNone, Qt::Key_PageUp, S::SCI_PAGEUP, S::SCI_PAGEUPEXTEND},
        {kNone, Qt::Key_PageDown, S::SCI_PAGEDOWN, S::SCI_PAGEDOWNEXTEND},
        {kNone, Qt::Key_Home, S::SCI_HOME, S::SCI_HOMEEXTEND},
        {kNone, Qt::Key_End, S::SCI_LINEEND, S::SCI_LINEENDEXTEND},
        {kCtrl, Qt::Key_Home, S::SCI_DOCUMENTSTART, S::SCI_DOCUMENTSTARTEXTEND},
        {kCtrl, Qt::Key_End, S::SCI_DOCUMENTEND, S::SCI_DOCUMENTENDEXTEND},
    };
    // Each row gives two bindings: the Ctrl+Left row puts SCI_WORDLEFT on Ctrl+Left and
    // SCI_WORDLEFTEXTEND on Ctrl+Shift+Left. A row must not contain Shift itself, or its second
    // binding would overwrite the first.
    for (const Move& m : moves) {
        BindMessage(K(m.modifiers, m.key), m.move);
        BindMessage(K(m.modifiers | kShift, m.key), m.extend);
    }
    QsciScintilla* editor = editor_;
    Bind(K(kCtrl, Qt::Key_PageUp), [editor] { MoveToPageEdge(editor, PageEdge::Top, false); });
    Bind(K(kCtrl, Qt::Key_PageDown), [editor] { MoveToPageEdge(editor, PageEdge::Bottom, false); });
    Bind(K(kCtrlShift, Qt::Key_PageUp), [editor] { MoveToPageEdge(editor, PageEdge::Top, true); });
    Bind(K(kCtrlShift, Qt::Key_PageDown), [editor] { MoveToPageEdge(editor, PageEdge::Bottom, true); });

    // Scrolling with the caret staying.
    BindMessage(K(kCtrl, Qt::Key_Up), S::SCI_LINESCROLLUP);
    BindMessage(K(kCtrl, Qt::Key_Down), S::SCI_LINESCROLLDOWN);

    // Column selection.
    BindMessage(K(kAltShift, Qt::Key_Left), S::SCI_CHARLEFTRECTEXTEND);
    BindMessage(K(kAltShift, Qt::Key_Right), S::SCI_CHARRIGHTRECTEXTEND);
    BindMessage(K(kAltShift, Qt::Key_Up), S::SCI_LINEUPRECTEXTEND);
    BindMessage(K(kAltShift, Qt::Key_Down), S::SCI_LINEDOWNRECTEXTEND);
    BindMessage(K(kAltShift, Qt::Key_PageUp), S::SCI_PAGEUPRECTEXTEND);
    BindMessage(K(kAltShift, Qt::Key_PageDown), S::SCI_PAGEDOWNRECTEXTEND);
    BindMessage(K(kAltShift, Qt::Key_Home), S::SCI_HOMERECTEXTEND);
    BindMessage(K(kAltShift, Qt::Key_End), S::SCI_LINEENDRECTEXTEND);
    Bind(K(kCtrlAltShift, Qt::Key_PageUp), [editor] { ColumnSelectToPageEdge(editor, PageEdge::Top); });
    Bind(K(kCtrlAltShift, Qt::Key_PageDown), [editor] { ColumnSelectToPageEdge(editor, PageEdge::Bottom); });
    Bind(K(kCtrlAltShift, Qt::Key_Home), [editor] { ColumnSelectToTextEdge(editor, false); });
    Bind(K(kCtrlAltShift, Qt::Key_End), [editor] { ColumnSelectToTextEdge(editor, true); });
}

void EditorKeyMap::BuildEditing()
{
    using S = QsciScintilla;
    QsciScintilla* editor = editor_;
    // Deleting.
    BindMessage(K(kNone, Qt::Key_Delete), S::SCI_CLEAR);
    BindMessage(K(kNone, Qt::Key_Backspace), S::SCI_DELETEBACK);
    // The lookup matches modifiers exactly, so the plain Backspace entry does not cover
    // Shift+Backspace.
    BindMessage(K(kShift, Qt::Key_Backspace), S::SCI_DELETEBACK);
    BindMessage(K(kCtrl, Qt::Key_Backspace), S::SCI_DELWORDLEFT);
    BindMessage(K(kCtrl, Qt::Key_T), S::SCI_DELWORDRIGHTEND);
    BindMessage(K(kCtrl, Qt::Key_Y), S::SCI_LINEDELETE);
    BindMessage(K(kCtrlShift, Qt::Key_Y), S::SCI_DELLINERIGHT);

    // Line breaks.
    Bind(K(kNone, Qt::Key_Return), [editor] { NewLineKeepingIndentation(editor); });
    Bind(K(kCtrl, Qt::Key_M), [editor] { NewLineKeepingIndentation(editor); });
    Bind(K(kCtrl, Qt::Key_N), [editor] { BreakLineCaretStaying(editor); });

    // Tabs and indentation, insert and overwrite.
    Bind(K(kNone, Qt::Key_Tab), [editor] { SmartTab(editor); });
    Bind(K(kShift, Qt::Key_Tab), [editor] { BackTab(editor); });
    Bind(K(kCtrlShift, Qt::Key_I), [editor] { IndentSelectedLines(editor, true); });
    Bind(K(kCtrlShift, Qt::Key_U), [editor] { IndentSelectedLines(editor, false); });
    BindMessage(K(kNone, Qt::Key_Insert), S::SCI_EDITTOGGLEOVERTYPE);

    // Clipboard.
    BindMessage(K(kCtrl, Qt::Key_C), S::SCI_COPY);
    BindMessage(K(kCtrl, Qt::Key_Insert), S::SCI_COPY);
    BindMessage(K(kCtrl, Qt::Key_X), S::SCI_CUT);
    BindMessage(K(kShift, Qt::Key_Delete), S::SCI_CUT);
    BindMessage(K(kCtrl, Qt::Key_V), S::SCI_PASTE);
    BindMessage(K(kShift, Qt::Key_Insert), S::SCI_PASTE);
    BindMessage(K(kCtrl, Qt::Key_A), S::SCI_SELECTALL);

    // Undo and redo.
    Bind(K(kCtrl, Qt::Key_Z), [editor] { UndoStep(editor); });
    Bind(K(kAlt, Qt::Key_Backspace), [editor] { UndoStep(editor); });
    Bind(K(kCtrlShift, Qt::Key_Z), [editor] { RedoStep(editor); });
    Bind(K(kAltShift, Qt::Key_Backspace), [editor] { RedoStep(editor); });
}

void EditorKeyMap::BuildMarksAndFolding()
{
    QsciScintilla* editor = editor_;
    EditorMarksState* marks = marks_;
    // Digit 3, for example, gets Ctrl+Shift+3 to toggle bookmark 3, Ctrl+3 to go to it and
    // Alt+Shift+3 to fold to level 3. The two Shift forms rely on MapKey turning the symbol back
    // into its digit.
    for (int digit = 0; digit <= 9; ++digit) {
        const auto key = static_cast<Qt::Key>(Qt::Key_0 + digit);
        Bind(K(kCtrlShift, key), [marks, digit] { marks->ToggleBookmark(digit); });
        Bind(K(kCtrl, key), [marks, digit] { marks->GotoBookmark(digit); });
        Bind(K(kAltShift, key), [editor, digit] { FoldToLevel(editor, digit); });
    }
    Bind(K(kAltShift, Qt::Key_Insert), [editor] { FoldBlockAtCaret(editor); });
    // The unfolding key has the code 43 in the key table it comes from,
    // which is the Execute key.
    Bind(K(kAltShift, Qt::Key_Execute), [editor] { UnfoldBlockAtCaret(editor); });

    Bind(K(kAlt, Qt::Key_M), [marks] { marks->ToggleWordMarks(); });
    Bind(K(kCtrlShift, Qt::Key_N), [editor] { SetSelectionMode(editor, SelectionMode::Normal); });
    Bind(K(kCtrlShift, Qt::Key_C), [editor] { SetSelectionMode(editor, SelectionMode::Column); });
    Bind(K(kCtrlShift, Qt::Key_L), [editor] { SetSelectionMode(editor, SelectionMode::Line); });
    Bind(K(kCtrlShift, Qt::Key_B), [editor] {
        // Brackets are told apart from those in strings and comments by
        // their colouring, which the lexer may not have reached yet.
        editor->SendScintilla(QsciScintilla::SCI_COLOURISE, 0UL, -1L);
        editor->moveToMatchingBrace();
    });
}

bool EditorKeyMap::InColumnMode() const
{
    // A rectangle selected with the Alt+Shift keys is also SC_SEL_RECTANGLE. The second test asks
    // whether plain caret moves extend the selection, so that after such a rectangle an arrow
    // still moves as usual.
    return editor_->SendScintilla(QsciScintilla::SCI_GETSELECTIONMODE) == QsciScintilla::SC_SEL_RECTANGLE &&
           editor_->SendScintilla(QsciScintilla::SCI_GETMOVEEXTENDSSELECTION) != 0;
}

QKeyCombination EditorKeyMap::AsColumnMove(QKeyCombination key)
{
    // In the column selection mode the arrows, with or without Shift, extend
    // the column selection.
    const Qt::KeyboardModifiers modifiers = key.keyboardModifiers();
    // Combinations with Ctrl or Alt keep their meaning: Ctrl+Left stays a word move in column
    // mode.
    if (modifiers != kNone && modifiers != kShift)
        return key;
    switch (key.key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        // Redirects to the rectangular moves that BuildMovement binds, so both Left and Shift+Left
        // run SCI_CHARLEFTRECTEXTEND. Without those entries the key would be unbound in column
        // mode.
        return K(kAltShift, key.key());
    default:
        return key;
    }
}

bool EditorKeyMap::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return QObject::eventFilter(watched, event);
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    // MapKey has to run first: AsColumnMove compares the whole modifier set, and a leftover keypad
    // flag would make a bare arrow fail its test.
    const QKeyCombination key = InColumnMode() ? AsColumnMove(MapKey(keyEvent)) : MapKey(keyEvent);
    const auto found = actions_.find(key.toCombined());
    if (event->type() == QEvent::ShortcutOverride) {
        // A key of the map is the editor's, whatever a menu says.
        if (found == actions_.end())
            return QObject::eventFilter(watched, event);
        // Accepting makes Qt deliver the key as a KeyPress instead of firing a menu shortcut. The
        // action waits for that KeyPress, so it is not run twice.
        event->accept();
        return true;
    }
    if (found != actions_.end()) {
        found->second();
        return true;
    }
    // Ctrl+Space belongs to the completion list; modifier keys alone pass.
    switch (keyEvent->key()) {
    // Pressing Ctrl by itself is a key press too, and the test on ctrl and alt below could swallow
    // it.
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Shift:
    case Qt::Key_Meta:
        return QObject::eventFilter(watched, event);
    default:
        break;
    }
    if (key == K(kCtrl, Qt::Key_Space))
        return QObject::eventFilter(watched, event);
    // Any other Ctrl or Alt combination is not a command here: without this,
    // QScintilla would type its letter. Ctrl+Alt together is AltGr on
    // Windows, which types characters of many layouts.
    const Qt::KeyboardModifiers modifiers = key.keyboardModifiers();
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const bool alt = modifiers.testFlag(Qt::AltModifier);
    // Ctrl+K has ctrl without alt and is swallowed. AltGr has both and a plain letter has neither,
    // so these go on to be typed.
    if (ctrl != alt)
        return true;
    return QObject::eventFilter(watched, event);
}

} // namespace Ui
