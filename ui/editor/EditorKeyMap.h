#pragma once
// The editor's key map. QScintilla's own bindings are all removed; this
// table is the whole map, so that a key not in it does nothing (it never
// inserts a stray letter or runs a command the pupil does not know).
// Ctrl+Space stays free for the completion list, and Ctrl with the keypad's
// plus and minus stays free for the menu's font commands.

#include <QKeyCombination>
#include <QObject>

#include <functional>
#include <unordered_map>
#include <vector>

class QKeyEvent;
class QsciScintilla;

namespace Ui {

class EditorMarksState;

class EditorKeyMap : public QObject {
    Q_OBJECT
public:
    EditorKeyMap(QsciScintilla* editor, EditorMarksState* marks);

    // The key combinations of the map.
    std::vector<QKeyCombination> BoundKeys() const;

    // The key of an event as the map knows it: keypad flag dropped, keypad
    // Enter as Enter, Shift+digits and Cyrillic letters under Ctrl or Alt
    // read as the keys they sit on.
    static QKeyCombination MapKey(const QKeyEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using Action = std::function<void()>;

    void Bind(QKeyCombination key, Action action);
    void BindMessage(QKeyCombination key, unsigned int message);
    void BuildMovement();
    void BuildEditing();
    void BuildMarksAndFolding();
    bool InColumnMode() const;
    static QKeyCombination AsColumnMove(QKeyCombination key);

    QsciScintilla* editor_;
    EditorMarksState* marks_;
    std::unordered_map<int, Action> actions_;
};

} // namespace Ui
