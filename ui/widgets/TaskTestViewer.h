#pragma once
// TaskTestViewer: one test side by side — its input, the expected output
// and what the program wrote (its error output below, when there is any),
// with the first differing line marked. A window of its own that does not
// hold the main window.
//
// | name          | what it is        | what it does                        |
// |---------------|-------------------|-------------------------------------|
// | VerdictLabel  | label             | the verdict and what it means       |
// | InputView     | read-only text    | the test's input                    |
// | ExpectedView  | read-only text    | the expected output                 |
// | ReceivedView  | read-only text    | the program's output                |
// | ErrorsView    | read-only text    | the program's error output, if any  |
// | FindLineButton| push button       | «Найти строку» of a crash, if any   |

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace Ui {

struct TestViewContent {
    QString title;      // «Тест 2»
    QString verdict;    // «Неверный ответ: Строка 2: …»
    QString input;
    QString expected;
    QString received;
    QString errors;
    int differingLine = 0; // from 1; 0: none
    bool canFindLine = false; // a crash whose line the debugger can show
};

class TaskTestViewer : public QDialog {
    Q_OBJECT
public:
    explicit TaskTestViewer(QWidget* parent);
    void Show(const TestViewContent& content);

    QLabel* VerdictLabel = nullptr;
    QPlainTextEdit* InputView = nullptr;
    QPlainTextEdit* ExpectedView = nullptr;
    QPlainTextEdit* ReceivedView = nullptr;
    QPlainTextEdit* ErrorsView = nullptr;
    QPushButton* FindLineButton = nullptr;

signals:
    void FindLineRequested();
};

} // namespace Ui
