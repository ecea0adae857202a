#pragma once
// The task tests of the main window: the lower area's tabs «Сообщения» and
// «Тесты» (made the first time the pupil uses the tests; until then the
// messages list stands alone under the editor, as before), the commands of
// the «Тесты» menu, and the run of the built program on the tests on a
// thread of its own.
//
// | name          | what it is                  | what it does                          |
// |---------------|-----------------------------|---------------------------------------|
// | LowerTabs     | tab widget under the editor | «Сообщения» (BuildMessages), «Тесты»  |
// | LowerTabsGrip | thin bar above LowerTabs    | drags the tabs' height                |
// | TaskTests     | the «Тесты» page            | tests, verdicts, settings, a new test |
// | TaskTestViewer| window                      | one test side by side                 |

#include "core/document/DocumentKind.h"
#include "core/tasks/ReceivedTests.h"
#include "core/tasks/TestVerdict.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class QTabWidget;
class TForm1;

namespace Ui {
class PanelGrip;
class TaskTestsPanel;
class TaskTestViewer;
}

class TaskTestsControl : public QObject {
    Q_OBJECT
public:
    explicit TaskTestsControl(TForm1& window);
    ~TaskTestsControl() override; // stops a run and waits for its thread

    void ShowTests();       // «Показать тесты»
    void CheckOnTests();    // «Проверить на тестах»
    void AddTest();         // «Добавить тест»
    void OpenTestsFolder(); // «Открыть папку тестов»
    void StopRun();

    bool Running() const { return worker_.joinable(); }
    // The tests folder of the current document; empty while untitled.
    std::string Folder() const;
    const std::vector<Routines::TestOutcome>& Outcomes() const { return outcomes_; }
    // The receiver of the browser extension's tests: listening on the
    // loopback port while the «Тесты» page is in view. Tests may ask for
    // another port (0: any free one) before the page is first shown.
    void SetReceiverPort(int port) { receiverPort_ = port; }
    int ReceiverPort() const { return receiverListening_.load(); } // 0 while not listening
    // Tests: what opens a folder in the system's file manager; false when
    // the system has nothing that shows folders.
    void SetFolderOpener(std::function<bool(const QString&)> opener) { folderOpener_ = std::move(opener); }

    QTabWidget* LowerTabs = nullptr;
    Ui::PanelGrip* LowerTabsGrip = nullptr;
    Ui::TaskTestsPanel* TaskTests = nullptr;
    Ui::TaskTestViewer* TaskTestViewer = nullptr;

signals:
    void RunFinished(); // after the summary row is shown
    void TaskReceived();      // after received tests are written (or refused)
    void ReceiverListening(); // the receiver's port is open

private:
    void UseTabs();
    void ShowTestsPage();
    void Reload();
    void SaveSettings();
    void SaveNewTest(const QString& input, const QString& answer);
    void OpenTest(int index);
    void FindLine(); // «Найти строку» of the test open in the viewer
    void TestDone(std::size_t index, const Routines::TestOutcome& outcome, unsigned generation);
    void RunDone(unsigned generation);
    void JoinWorker();
    void StartReceiver();
    void StopReceiver();
    void WriteReceivedTask(const Routines::ReceivedTask& task);

    TForm1& window_;
    std::vector<Routines::TaskTest> tests_;
    std::vector<Routines::TestOutcome> outcomes_;
    Routines::TestSettings settings_;
    std::string settingsFolder_; // the folder settings_ were read from
    std::thread worker_;
    std::shared_ptr<std::atomic<bool>> stop_;
    std::string runFolder_; // the private folder of the program's copy
    Routines::OutputEncoding runEncoding_; // of the run's program
    std::string runSourceText_;             // the editor's text the run's program was built from
    std::string runSourcePath_;
    Routines::DocumentKind runKind_ = Routines::DocumentKind::Cpp;
    int openTest_ = -1;                     // the test in the viewer
    unsigned generation_ = 0;
    std::function<bool(const QString&)> folderOpener_;
    int receiverPort_ = Routines::kReceiverPort;
    std::thread receiver_;
    std::shared_ptr<std::atomic<bool>> receiverStop_;
    std::atomic<int> receiverListening_{0};
};
