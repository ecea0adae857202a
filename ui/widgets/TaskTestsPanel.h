#pragma once
// TaskTests: the «Тесты» page of the lower area. A row of commands and
// settings, the table of the task's tests with their verdicts and times,
// a summary row, and the place where a new test is typed or pasted. The
// panel only shows and asks; the controller of the main window does the
// work.
//
// | name            | what it is               | what it does                                  |
// |-----------------|--------------------------|-----------------------------------------------|
// | CheckButton     | push button              | «Проверить на тестах»                         |
// | StopButton      | push button              | «Остановить» the run                          |
// | AddButton       | push button              | «Добавить тест»: opens AddTestArea            |
// | TimeLimitBox    | number box, seconds      | the time limit of each test                   |
// | CheckerBox      | drop-down list           | how output is compared                        |
// | ToleranceEdit   | text field               | the numbers checker's tolerance               |
// | Progress        | progress bar             | tests done while a run goes on                |
// | FolderLabel     | label                    | where the tests live, or what to do           |
// | TestsTable      | table                    | test, verdict, time, what went wrong; summary |
// | AddTestArea     | frame, hidden            | NewInputEdit, NewAnswerEdit, SaveTestButton   |

#include "core/tasks/TestVerdict.h"

#include <QWidget>

#include <vector>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace Ui {

class TaskTestsPanel : public QWidget {
    Q_OBJECT
public:
    explicit TaskTestsPanel(QWidget* parent);

    void ShowFolderText(const QString& text);
    // The tests as rows without verdicts, and the summary row emptied.
    void ShowTests(const std::vector<Routines::TaskTest>& tests);
    void ShowSettings(const Routines::TestSettings& settings);
    Routines::TestSettings Settings() const;
    void SetRunning(bool running);
    void ShowTestStarted(int index);
    // richDetail, when not empty, is shown instead of the outcome's plain
    // detail: the same words with the differing characters coloured.
    void ShowOutcome(int index, const Routines::TestOutcome& outcome, const QString& richDetail = QString());
    // Every test row gets the verdict without a time (a failed compile).
    void ShowVerdictForAll(Routines::Verdict verdict, const QString& detail);
    void ShowSummary(const QString& text, bool good);
    void OpenAddArea();
    void CloseAddArea();
    int TestCount() const;

    QPushButton* CheckButton = nullptr;
    QPushButton* StopButton = nullptr;
    QPushButton* AddButton = nullptr;
    QDoubleSpinBox* TimeLimitBox = nullptr;
    QComboBox* CheckerBox = nullptr;
    QLineEdit* ToleranceEdit = nullptr;
    QProgressBar* Progress = nullptr;
    QLabel* FolderLabel = nullptr;
    QTreeWidget* TestsTable = nullptr;
    QWidget* AddTestArea = nullptr;
    QPlainTextEdit* NewInputEdit = nullptr;
    QPlainTextEdit* NewAnswerEdit = nullptr;
    QPushButton* SaveTestButton = nullptr;
    QPushButton* CancelTestButton = nullptr;

signals:
    void CheckRequested();
    void StopRequested();
    void SaveTestRequested(const QString& input, const QString& answer);
    void SettingsEdited();
    void TestOpened(int index); // a double click or Enter on a test's row

private:
    QTreeWidgetItem* SummaryRow();
    void ShowToleranceForChecker();

    bool showingSettings_ = false;
};

} // namespace Ui
