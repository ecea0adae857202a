/*
 * Checks the current program on the tests in its tests folder and shows the verdicts in tabs under
 * the editor. CheckOnTests compiles, copies the program and starts a worker thread, whose reports
 * return as queued calls to TestDone and RunDone, so results are stored and shown on this object's
 * thread. Each run has a generation number by which late reports are told apart, and outcomes_
 * matches tests_ by index. A second thread, started and stopped with the visibility of the tests
 * page, receives tests over a local port and queues them for writing. The panel exists only after
 * UseTabs, so the commands that show tests go through ShowTestsPage first.
 */
#include "ui/forms/TaskTestsControl.h"

#include "core/build/BuildNames.h"
#include "core/PathRules.h"
#include "core/tasks/TaskTestRun.h"
#include "platform/FileSystem.h"
#include "platform/LoopbackListener.h"
#include "platform/TestFiles.h"
#include "platform/TestProcess.h"
#include "ui/editor/EditorText.h"
#include "ui/forms/Unit1.h"
#include "ui/widgets/BuildMessagesList.h"
#include "ui/widgets/CrashLocator.h"
#include "ui/widgets/PanelGrip.h"
#include "ui/widgets/TaskTestViewer.h"
#include "ui/widgets/TaskTestsPanel.h"
#include "ui/widgets/TextConversion.h"

#include <QDesktopServices>

#include <algorithm>
#include <QEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The starting height; MessagesWatch may raise it when the message list needs more rows.
constexpr int kTabsHeight = 240;
// 1,048,576 bytes, the 1 MB that the cut-off notes in FileText and Shown name; a change here needs
// their texts changed too.
constexpr std::size_t kShownFileBytes = std::size_t{1} << 20; // in the side-by-side view

// Shows BuildMessages' tab whenever the list is shown (not when a parent
// of it appears).
class MessagesWatch : public QObject {
public:
    // The tabs are the parent, so the watch lives as long as the widget it resizes.
    MessagesWatch(QTabWidget* tabs, QWidget* page) : QObject(tabs), tabs_(tabs), page_(page) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ShowToParent) {
            // The list chose the height its rows need: the tabs grow to it,
            // and the list fills its page.
            auto* list = static_cast<QWidget*>(watched);
            // QWIDGETSIZE_MAX is Qt's value for no limit, so such a list asks for no height of its
            // own and counts as 0.
            const int wanted = list->maximumHeight() == QWIDGETSIZE_MAX ? 0 : list->maximumHeight();
            // The list's own limits are lifted once read; a fixed height would keep it from
            // filling the page.
            list->setMinimumHeight(0);
            list->setMaximumHeight(QWIDGETSIZE_MAX);
            const int room = tabs_->tabBar()->sizeHint().height() + 6;
            // The tabs grow here but do not shrink. With a tab bar of 30 the room is 36: a list
            // wanting 300 sets the height to 336, while one wanting 100 leaves a height of 240 as
            // it is.
            if (wanted + room > tabs_->height())
                tabs_->setFixedHeight(wanted + room);
            tabs_->show();
            tabs_->setCurrentWidget(page_);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QTabWidget* tabs_;
    QWidget* page_;
};

QString FileText(const std::string& path, const Routines::OutputEncoding& encoding)
{
    // A file that cannot be read gives the failure's text instead of its content, so the viewer
    // still opens and shows the reason in that place.
    try {
        std::uint64_t size = 0;
        const std::string bytes = Platform::ReadFileStart(path, kShownFileBytes, &size);
        QString text = Ui::ToQString(Routines::ShownText(bytes, encoding));
        // bytes holds the start that was read and size the length of the file, so a larger size
        // means a cut. The shift counts whole megabytes: 3,900,000 bytes are shown as 3.
        if (size > bytes.size())
            text += QStringLiteral("\n… (показан первый 1 МБ из %1 МБ)").arg(size >> 20);
        return text;
    } catch (const std::exception& failure) {
        return Ui::ToQString(failure.what());
    }
}

QString Shown(const std::string& bytes, const Routines::OutputEncoding& encoding)
{
    // Cut before the conversion, so a huge output costs no more than its first megabyte to decode.
    // The limit counts bytes, not characters.
    const std::string part = bytes.substr(0, kShownFileBytes);
    QString text = Ui::ToQString(Routines::ShownText(part, encoding));
    if (bytes.size() > part.size())
        text += QStringLiteral("\n… (показан первый 1 МБ)");
    return text;
}

QString Escaped(const std::string& text)
{
    // The text goes into HTML, where a "<" or "&" printed by the program would otherwise be taken
    // as markup.
    return Ui::ToQString(text).toHtmlEscaped();
}

QString RichLine(const Routines::MarkedLine& line)
{
    // The three parts go into one arg call, which fills all places in a single pass; in chained
    // calls a "%2" inside the program's own text would be replaced as well. An empty marked part
    // has nothing to colour, so a caret sign shows the place.
    return QStringLiteral("«%1<span style=\"background-color:#ffb0b0; color:#a00000; font-weight:bold\">%2</span>%3»")
        .arg(Escaped(line.before), line.marked.empty() ? QStringLiteral("&#x2038;") : Escaped(line.marked),
             Escaped(line.after));
}

// The first difference with its differing characters coloured.
QString RichDifference(const Routines::Difference& difference, const Routines::OutputEncoding& encoding)
{
    const Routines::MarkedDifference marked = Routines::MarkDifference(difference, encoding);
    QString place = QStringLiteral("Строка %1").arg(difference.line);
    if (difference.word != 0)
        place = QStringLiteral("Слово %1 (строка %2)").arg(difference.word).arg(difference.line);
    // When one side has ended there is nothing of it to quote, so these two cases show only the
    // other side.
    if (difference.receivedMissing)
        return place + QStringLiteral(": ожидалось ") + RichLine(marked.expected) + QStringLiteral(", а вывод программы закончился.");
    if (difference.expectedMissing)
        return place + QStringLiteral(": ожидался конец вывода, получено ") + RichLine(marked.received) + QStringLiteral(".");
    return place + QStringLiteral(": ожидалось ") + RichLine(marked.expected) + QStringLiteral(", получено ") +
           RichLine(marked.received) + QStringLiteral(".");
}

} // namespace

TaskTestsControl::TaskTestsControl(TForm1& window) : QObject(&window), window_(window)
{
    setObjectName(QStringLiteral("TaskTestsControl"));
    // Kept as a function that tells whether the folder was opened; OpenTestsFolder shows the path
    // to the user when it returns false.
    folderOpener_ = [](const QString& folder) { return QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); };
}

// Starts and stops the receiver with the «Тесты» page's visibility.
class PageWatch : public QObject {
public:
    // Calls shown with true on Show and false on Hide. Qt sends these also when a tab switch or a
    // parent changes the page's visibility, so no other code has to report it.
    PageWatch(QObject* parent, std::function<void(bool)> shown) : QObject(parent), shown_(std::move(shown)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
            shown_(event->type() == QEvent::Show);
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(bool)> shown_;
};

TaskTestsControl::~TaskTestsControl()
{
    // Both threads use this object, so they must have ended before its members go. StopRun comes
    // first because it only raises the flag; JoinWorker then waits for the worker. Calls still
    // queued for this object are dropped by Qt with it.
    StopRun();
    JoinWorker();
    StopReceiver();
}

void TaskTestsControl::StartReceiver()
{
    // A thread that gave up because the port was taken is still joinable, so the port is tried
    // again only after StopReceiver, that is, after the page was hidden and shown.
    if (receiver_.joinable())
        return;
    // Each start gets a flag of its own, and the thread holds a share of it, so StopReceiver may
    // let go of its share.
    receiverStop_ = std::make_shared<std::atomic<bool>>(false);
    receiver_ = std::thread([this, stop = receiverStop_, port = receiverPort_] {
        std::unique_ptr<Platform::LoopbackListener> listener;
        try {
            listener = std::make_unique<Platform::LoopbackListener>(port);
        } catch (const std::exception&) {
            return; // another program has the port: no receiving
        }
        const int listening = listener->Port();
        receiverListening_ = listening;
        // Queued, so the signal is emitted on this object's thread and not on the receiver's.
        QMetaObject::invokeMethod(this, [this] { emit ReceiverListening(); }, Qt::QueuedConnection);
        // The flag is looked at between two ServeOne calls; a stop takes effect once the current
        // call returns.
        while (!stop->load()) {
            listener->ServeOne(100, Routines::kReceiverMostBytes + 64 * 1024, 2000,
                               [this, listening](const std::string& bytes) -> std::optional<std::string> {
                                   Routines::ReceiverStep step = Routines::ReceiverRead(bytes, listening);
                                   // No value means that the request has not arrived in full and
                                   // there is nothing to answer yet.
                                   if (!step.complete)
                                       return std::nullopt;
                                   if (step.task) {
                                       // The task is copied into the queued call because step ends
                                       // with this function. The reply is returned without waiting
                                       // for the write, so it does not tell whether the tests were
                                       // stored.
                                       QMetaObject::invokeMethod(
                                           this, [this, task = *step.task] { WriteReceivedTask(task); },
                                           Qt::QueuedConnection);
                                   }
                                   return step.reply;
                               });
        }
        receiverListening_ = 0;
    });
}

void TaskTestsControl::StopReceiver()
{
    // The flag goes up before the join, otherwise the loop would never end and the caller would
    // wait forever. With no receiver started both checks fail and nothing happens. A task queued
    // before the stop is still written afterwards.
    if (receiverStop_)
        receiverStop_->store(true);
    if (receiver_.joinable())
        receiver_.join();
    receiverStop_.reset();
}

// Received tests are added to the current document's tests folder, named
// by number as typed ones are: nothing of the request names a file.
void TaskTestsControl::WriteReceivedTask(const Routines::ReceivedTask& task)
{
    const QString name = Ui::ToQString(task.name);
    // During a run nothing is added, since the Reload below clears the tests and outcomes that the
    // run reports into. Each way out of this method emits TaskReceived, whether the tests were
    // taken or refused.
    if (TaskTests == nullptr || Running()) {
        if (TaskTests)
            TaskTests->ShowFolderText(QStringLiteral("Тесты задачи «%1» не приняты: идёт проверка.").arg(name));
        emit TaskReceived();
        return;
    }
    const std::string folder = Folder();
    if (folder.empty()) {
        TaskTests->ShowFolderText(QStringLiteral("Тесты задачи «%1» не приняты: сначала сохраните программу, "
                                                 "затем отправьте тесты ещё раз.").arg(name));
        emit TaskReceived();
        return;
    }
    const Routines::ProgramState& state = window_.State();
    // Line ends and encoding follow the system the program is built for, so the stored answers can
    // be compared with what the program prints.
    const std::string eol = state.OsTag == "win" ? "\r\n" : "\n";
    const Routines::TextEncoding encoding = Routines::ProgramOutputEncoding(state.OsTag, state.FileEncoding.encoding).primary;
    try {
        // Asked before the first test is added, because adding it makes the folder. An existing
        // folder keeps its settings, whatever time limit the task brings.
        const bool existed = Platform::DirectoryExists(folder);
        for (const Routines::ReceivedTask::Test& test : task.tests)
            Routines::AddTaskTest(folder, state.PathDelim, Routines::TypedTestBytes(test.input, eol, encoding),
                                  Routines::TypedTestBytes(test.output, eol, encoding));
        if (!existed) {
            settings_ = TaskTests->Settings();
            // Zero or less means that the task names no limit, and the panel's value stays; others
            // are brought into the allowed range.
            if (task.timeLimitMs > 0)
                settings_.timeLimitMs = std::clamp(task.timeLimitMs, Routines::kShortestTimeLimitMs, Routines::kLongestTimeLimitMs);
            Routines::WriteTestSettings(folder, state.PathDelim, settings_);
            TaskTests->ShowSettings(settings_);
        }
        Reload();
        // After Reload, which writes a folder text of its own and would replace this one.
        TaskTests->ShowFolderText(QStringLiteral("Получено из браузера: задача «%1», тестов: %2.")
                                      .arg(name)
                                      .arg(task.tests.size()));
    } catch (const std::exception& failure) {
        TaskTests->ShowFolderText(QStringLiteral("Тесты задачи «%1» не записаны: %2").arg(name, Ui::ToQString(failure.what())));
    }
    emit TaskReceived();
}

void TaskTestsControl::JoinWorker()
{
    // The thread ends before the folder goes, because the program it runs lies there. Clearing the
    // name makes a second call do nothing.
    if (worker_.joinable())
        worker_.join();
    if (!runFolder_.empty()) {
        Platform::RemoveFolderTree(runFolder_);
        runFolder_.clear();
    }
}

std::string TaskTestsControl::Folder() const
{
    // The callers take an empty result as a program that has not been saved yet.
    return Routines::TestsFolderFor(window_.State().FilePath, window_.State().PathDelim);
}

// The first use: BuildMessages moves into the tab «Сообщения» of a tab
// widget that takes its place under the editor.
void TaskTestsControl::UseTabs()
{
    // The tabs are built once; later calls keep the widgets and their connections.
    if (LowerTabs != nullptr)
        return;
    QWidget* panel = window_.Panel2;
    auto* layout = static_cast<QVBoxLayout*>(panel->layout());
    // The old grip's place is read before it leaves the layout; the new grip and the tabs go in at
    // this index and the next.
    const int at = layout->indexOf(window_.BuildMessagesGrip);

    LowerTabs = new QTabWidget(panel);
    LowerTabs->setObjectName(QStringLiteral("LowerTabs"));
    LowerTabs->setDocumentMode(true);
    auto* messagesPage = new QWidget(LowerTabs);
    messagesPage->setObjectName(QStringLiteral("MessagesPage"));
    auto* messagesLayout = new QVBoxLayout(messagesPage);
    messagesLayout->setContentsMargins(0, 0, 0, 0);
    layout->removeWidget(window_.BuildMessagesGrip);
    layout->removeWidget(window_.BuildMessages);
    window_.BuildMessagesGrip->setParent(messagesPage); // its drag is the tabs' grip's job now
    window_.BuildMessagesGrip->hide();
    // Read before the move, because setParent hides a widget; setVisible then restores the earlier
    // state.
    const bool messagesShown = window_.BuildMessages->isVisibleTo(panel);
    window_.BuildMessages->setParent(messagesPage);
    window_.BuildMessages->setMinimumHeight(0);
    window_.BuildMessages->setMaximumHeight(QWIDGETSIZE_MAX);
    window_.BuildMessages->setVisible(messagesShown);
    messagesLayout->addWidget(window_.BuildMessages, 1);
    messagesLayout->addStretch(0);
    // Installed after setVisible, so that restoring the list does not count as a new showing and
    // bring up its tab.
    window_.BuildMessages->installEventFilter(new MessagesWatch(LowerTabs, messagesPage));

    TaskTests = new Ui::TaskTestsPanel(LowerTabs);
    LowerTabs->addTab(messagesPage, QStringLiteral("Сообщения"));
    LowerTabs->addTab(TaskTests, QStringLiteral("Тесты"));
    LowerTabs->setFixedHeight(kTabsHeight);
    auto* hide = new QToolButton(LowerTabs);
    hide->setObjectName(QStringLiteral("HideLowerTabsButton"));
    hide->setText(QStringLiteral("Скрыть"));
    hide->setToolTip(QStringLiteral("Скрыть сообщения и тесты (снова показать: «Тесты» → «Показать тесты»)"));
    hide->setAutoRaise(true);
    LowerTabs->setCornerWidget(hide, Qt::TopRightCorner);
    // If the tests page was showing, it is hidden along with the tabs, and PageWatch then stops
    // the receiver.
    connect(hide, &QToolButton::clicked, LowerTabs, &QWidget::hide);
    LowerTabsGrip = new Ui::PanelGrip(LowerTabs, panel);
    LowerTabsGrip->setObjectName(QStringLiteral("LowerTabsGrip"));
    layout->insertWidget(at, LowerTabsGrip, 0);
    layout->insertWidget(at + 1, LowerTabs, 0);
    LowerTabsGrip->show();

    // Tests are received only while the page is visible; the port is let go when it is hidden.
    TaskTests->installEventFilter(new PageWatch(this, [this](bool shown) {
        if (shown)
            StartReceiver();
        else
            StopReceiver();
    }));
    connect(TaskTests, &Ui::TaskTestsPanel::CheckRequested, this, &TaskTestsControl::CheckOnTests);
    connect(TaskTests, &Ui::TaskTestsPanel::StopRequested, this, &TaskTestsControl::StopRun);
    connect(TaskTests, &Ui::TaskTestsPanel::SettingsEdited, this, &TaskTestsControl::SaveSettings);
    connect(TaskTests, &Ui::TaskTestsPanel::SaveTestRequested, this, &TaskTestsControl::SaveNewTest);
    connect(TaskTests, &Ui::TaskTestsPanel::TestOpened, this, &TaskTestsControl::OpenTest);
}

void TaskTestsControl::ShowTestsPage()
{
    UseTabs();
    LowerTabs->show();
    LowerTabs->setCurrentWidget(TaskTests);
}

// The tests and settings of the current document's folder.
void TaskTestsControl::Reload()
{
    const std::string folder = Folder();
    // Cleared together, since an old outcome would otherwise be shown for whatever test now has
    // its index.
    outcomes_.clear();
    tests_.clear();
    if (folder.empty()) {
        TaskTests->ShowTests({});
        TaskTests->ShowFolderText(QStringLiteral("Сохраните программу: её тесты хранятся в папке рядом с ней."));
        return;
    }
    // Read only when the folder is another one, so settings edited before the folder exists are
    // not lost at each reload.
    if (folder != settingsFolder_) {
        settings_ = Routines::ReadTestSettings(folder, window_.State().PathDelim);
        settingsFolder_ = folder;
        TaskTests->ShowSettings(settings_);
    }
    QString text;
    try {
        // If listing fails, tests_ stays empty and the failure's text is shown; CheckOnTests then
        // finds nothing to run.
        tests_ = Routines::ListTaskTests(folder, window_.State().PathDelim);
        if (tests_.empty())
            text = QStringLiteral("Тестов пока нет. Нажмите «Добавить тест», наберите входные данные и ожидаемый вывод; "
                                  "тесты будут храниться в папке «%1».")
                       .arg(Ui::ToQString(Routines::ExtractFileName(folder)));
        else
            text = QStringLiteral("Тесты из папки «%1»").arg(Ui::ToQString(folder));
    } catch (const std::exception& failure) {
        text = Ui::ToQString(failure.what());
    }
    TaskTests->ShowTests(tests_);
    TaskTests->ShowFolderText(text);
}

void TaskTestsControl::ShowTests()
{
    ShowTestsPage();
    // A running check fills outcomes_ by index, so the list is left as it is until the run ends.
    if (!Running())
        Reload();
}

void TaskTestsControl::AddTest()
{
    ShowTests();
    TaskTests->OpenAddArea();
}

void TaskTestsControl::OpenTestsFolder()
{
    ShowTests();
    const std::string folder = Folder();
    if (folder.empty() || !Platform::DirectoryExists(folder)) {
        TaskTests->ShowFolderText(QStringLiteral("Папки тестов ещё нет: она появится, когда вы добавите первый тест."));
        return;
    }
    const QString shown = Ui::ToQString(folder);
    if (!folderOpener_(shown))
        TaskTests->ShowFolderText(QStringLiteral("Не удалось открыть папку тестов «%1»: в системе нет программы, которая "
                                                 "показывает папки. Откройте эту папку сами, например в файловом менеджере.")
                                      .arg(shown));
}

void TaskTestsControl::SaveSettings()
{
    // Taken over even when nothing can be written; the first test saved writes the panel's
    // settings with the new folder.
    settings_ = TaskTests->Settings();
    const std::string folder = Folder();
    // The folder is made only by a new test; until then the settings wait.
    if (folder.empty() || !Platform::DirectoryExists(folder))
        return;
    try {
        Routines::WriteTestSettings(folder, window_.State().PathDelim, settings_);
    } catch (const std::exception& failure) {
        TaskTests->ShowFolderText(QStringLiteral("Настройки проверки не сохранены: %1").arg(Ui::ToQString(failure.what())));
    }
}

void TaskTestsControl::SaveNewTest(const QString& input, const QString& answer)
{
    if (Running())
        return;
    // The document needs a name before Folder is asked, because the tests folder is derived from
    // the program's path.
    if (window_.State().FilePath.empty() && !window_.EnsureDocumentNamed())
        return;
    const std::string folder = Folder();
    const Routines::ProgramState& state = window_.State();
    const std::string eol = state.OsTag == "win" ? "\r\n" : "\n";
    const Routines::TextEncoding encoding = Routines::ProgramOutputEncoding(state.OsTag, state.FileEncoding.encoding).primary;
    try {
        // As with received tests, asked before the test is added, so that settings are written
        // only along with a new folder.
        const bool existed = Platform::DirectoryExists(folder);
        const Routines::TaskTest test =
            Routines::AddTaskTest(folder, state.PathDelim, Routines::TypedTestBytes(Ui::ToUtf8(input), eol, encoding),
                                  Routines::TypedTestBytes(Ui::ToUtf8(answer), eol, encoding));
        if (!existed) {
            settings_ = TaskTests->Settings();
            Routines::WriteTestSettings(folder, state.PathDelim, settings_);
        }
        // Reached only after the writes succeeded; the add area closes before the list is read
        // again.
        TaskTests->CloseAddArea();
        Reload();
        TaskTests->ShowFolderText(QStringLiteral("Тест %1 сохранён в папке «%2».")
                                      .arg(Ui::ToQString(test.name), Ui::ToQString(folder)));
    } catch (const std::exception& failure) {
        // The typed text stays in the panel.
        TaskTests->ShowFolderText(QStringLiteral("Тест не сохранён: %1").arg(Ui::ToQString(failure.what())));
    }
}

void TaskTestsControl::StopRun()
{
    // Only asks the run to stop and does not wait. The run still ends through RunDone, which the
    // worker queues when RunTaskTests returns. Without a run there is no flag and nothing to do.
    if (stop_)
        stop_->store(true);
}

void TaskTestsControl::CheckOnTests()
{
    ShowTestsPage();
    if (Running())
        return;
    // Assigning to a std::thread that is still joinable ends the whole program, so an earlier
    // worker is joined first; its temporary folder goes with it.
    JoinWorker();
    Routines::ProgramState& state = window_.State();
    const Routines::DocumentKind kind = window_.CurrentKind();
    if (kind == Routines::DocumentKind::Header || !Routines::IsBuildPlatform(state)) {
        TaskTests->ShowFolderText(QStringLiteral("На тестах проверяется программа на C или C++, а не заголовочный файл."));
        return;
    }
    if (state.FilePath.empty() && !window_.EnsureDocumentNamed()) {
        Reload(); // says that the tests need a saved program
        return;
    }
    Reload();
    if (tests_.empty())
        return;
    // Read after Reload, which may have put another folder's settings into the panel.
    settings_ = TaskTests->Settings();
    // Taken before compiling; FindLine later compares the editor with it to learn whether the
    // source has changed since the run.
    const std::string sourceText = Ui::WholeText(window_.SynEdit1);

    // Saved and compiled as «Компилировать» does; its rows go to «Сообщения».
    if (!window_.CompileForTests()) {
        TaskTests->ShowVerdictForAll(Routines::Verdict::NotCompiled, QString());
        TaskTests->ShowSummary(QStringLiteral("Не скомпилировалось: ошибки — на вкладке «Сообщения»"), false);
        // Index 0 is the messages page, which UseTabs adds first. RunFinished is emitted here too,
        // although no worker was started, so listeners hear of the end either way.
        if (window_.BuildMessages->isVisibleTo(LowerTabs))
            LowerTabs->setCurrentIndex(0);
        emit RunFinished();
        return;
    }
    // The program as it is now: a copy of its own, so that a new compile
    // during the run changes nothing of it.
    const std::string folder = Routines::ExtractFileDir(state.FilePath);
    const std::string exeName = Routines::ExeName(Routines::BaseName(Routines::SourceName(state.FilePath), kind));
    const bool delimited = !folder.empty() && Routines::IsPathDelimiter(folder.back()); // a drive root keeps its delimiter
    // Folder "C:\work" gives "C:\work\a.exe", while "C:\" already ends in a delimiter and gives
    // "C:\a.exe". With no folder the bare name is used.
    const std::string program = folder.empty() ? exeName : folder + (delimited ? "" : state.PathDelim) + exeName;
    std::string copy = program;
    try {
        // runFolder_ is set before the copying, so if only the copy fails, JoinWorker still
        // removes the folder.
        runFolder_ = Platform::MakePrivateTempFolder("zevra-tests");
        copy = runFolder_ + state.PathDelim + exeName;
        Platform::CopyWholeFile(program, copy);
    } catch (const std::exception&) {
        copy = program; // no copy: the program itself
    }

    Routines::TaskTestRunRequest request;
    request.program = copy;
    request.fallbackProgram = program;
    // The document's folder, not the copy's, so files the program opens by relative name are
    // looked for beside its source.
    request.workingFolder = folder;
    request.toolFolder = Routines::ToolBinDir(state);
    request.tests = tests_;
    request.settings = settings_;
    request.windowsStatus = state.OsTag == "win";
    request.sourceWaitsForKey = Routines::SourceWaitsForKey(sourceText);
    request.encoding = Routines::ProgramOutputEncoding(state.OsTag, state.FileEncoding.encoding);
    request.answerCodePage = Routines::AnswerCodePage(state.OsTag, state.FileEncoding.encoding);

    // What the run was started with is kept apart from the window's state, which may change before
    // the results are looked at: TestDone uses the encoding, FindLine the text, path and kind.
    runEncoding_ = request.encoding;
    runSourceText_ = sourceText;
    runSourcePath_ = state.FilePath;
    runKind_ = kind;
    TaskTests->ShowTests(tests_);
    TaskTests->SetRunning(true);
    // One outcome for each test from the start, so that TestDone can store each result by its
    // index.
    outcomes_.assign(tests_.size(), Routines::TestOutcome{});
    stop_ = std::make_shared<std::atomic<bool>>(false);
    // Reports carry this number. One from run 4 that is still queued when run 5 starts no longer
    // equals generation_ and is ignored.
    const unsigned generation = ++generation_;
    // The request and the flag's share are copied into the thread, so it reads nothing of the
    // window while the user goes on editing.
    worker_ = std::thread([this, request, stop = stop_, generation] {
        Routines::TaskTestRunCallbacks callbacks;
        callbacks.testStarted = [this, generation](std::size_t index) {
            QMetaObject::invokeMethod(this, [this, index, generation] {
                if (generation == generation_)
                    TaskTests->ShowTestStarted(static_cast<int>(index));
            }, Qt::QueuedConnection);
        };
        // The callbacks run on the worker, where widgets must not be touched; the index and the
        // outcome travel as copies to this object's thread.
        callbacks.testDone = [this, generation](std::size_t index, const Routines::TestOutcome& outcome) {
            QMetaObject::invokeMethod(this, [this, index, outcome, generation] { TestDone(index, outcome, generation); },
                                      Qt::QueuedConnection);
        };
        Routines::RunTaskTests(request, Platform::RunTestProcess, *stop, callbacks);
        // Queued after the test reports to the same object, so it is handled after them and the
        // summary counts them.
        QMetaObject::invokeMethod(this, [this, generation] { RunDone(generation); }, Qt::QueuedConnection);
    });
}

void TaskTestsControl::TestDone(std::size_t index, const Routines::TestOutcome& outcome, unsigned generation)
{
    // The index is checked as well, because Reload empties outcomes_ without changing the
    // generation.
    if (generation != generation_ || index >= outcomes_.size())
        return;
    outcomes_[index] = outcome;
    const QString rich = outcome.difference ? RichDifference(*outcome.difference, runEncoding_) : QString();
    TaskTests->ShowOutcome(static_cast<int>(index), outcome, rich);
}

void TaskTestsControl::RunDone(unsigned generation)
{
    if (generation != generation_)
        return;
    // Queuing this call was the worker's last act, so the join hardly waits. It also removes the
    // folder with the program's copy.
    JoinWorker();
    stop_.reset();
    TaskTests->SetRunning(false);
    // all_of is true for an empty range, so a run without outcomes is ruled out separately.
    const bool all = !outcomes_.empty() && std::all_of(outcomes_.begin(), outcomes_.end(), [](const auto& outcome) {
        return outcome.verdict == Routines::Verdict::Passed;
    });
    TaskTests->ShowSummary(Ui::ToQString(Routines::SummaryText(outcomes_)), all);
    emit RunFinished();
}

void TaskTestsControl::OpenTest(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= tests_.size())
        return;
    const Routines::ProgramState& state = window_.State();
    const Routines::OutputEncoding encoding = Routines::ProgramOutputEncoding(state.OsTag, state.FileEncoding.encoding);
    const Routines::TaskTest& test = tests_[static_cast<std::size_t>(index)];
    Ui::TestViewContent content;
    content.title = QStringLiteral("Тест %1").arg(Ui::ToQString(test.name));
    content.input = FileText(test.inputPath, encoding);
    content.expected = test.answerPath.empty() ? QStringLiteral("(нет файла ответа)") : FileText(test.answerPath, encoding);
    // An elapsed time of 0 or more marks a test that has run. After a Reload there are no
    // outcomes, and the test counts as not checked yet.
    const bool ran = static_cast<std::size_t>(index) < outcomes_.size() &&
                     outcomes_[static_cast<std::size_t>(index)].elapsedMs >= 0;
    if (ran) {
        const Routines::TestOutcome& outcome = outcomes_[static_cast<std::size_t>(index)];
        content.verdict = QString::fromUtf8(Routines::VerdictText(outcome.verdict));
        if (!outcome.detail.empty())
            content.verdict += QStringLiteral(": ") + Ui::ToQString(outcome.detail);
        content.received = Shown(outcome.output, encoding);
        content.errors = Shown(outcome.errors, encoding);
        if (outcome.difference)
            content.differingLine = static_cast<int>(outcome.difference->line);
        content.canFindLine = outcome.canFindLine && window_.LineFinder != nullptr &&
                              !Ui::CrashLocator::Debugger(Routines::ToolBinDir(state)).empty();
        if (content.canFindLine)
            content.verdict += QStringLiteral("\n«Найти строку» запустит программу под отладчиком в отдельном окне: "
                                              "наберите там входные данные этого теста (они слева).");
    } else {
        content.verdict = QStringLiteral("Тест ещё не проверялся: «Проверить на тестах».");
    }
    if (TaskTestViewer == nullptr) {
        TaskTestViewer = new Ui::TaskTestViewer(&window_);
        connect(TaskTestViewer, &Ui::TaskTestViewer::FindLineRequested, this, &TaskTestsControl::FindLine);
    }
    // FindLineRequested leads to FindLine without an index, so the open test is remembered for it
    // before the viewer shows.
    openTest_ = index;
    TaskTestViewer->Show(content);
}

// The crash's line found as the run commands find it: a debug copy of the
// text the run's program was built from, the rows in «Сообщения».
void TaskTestsControl::FindLine()
{
    // The viewer may stay open while a reload or a new check changes outcomes_, so the remembered
    // index is checked again.
    if (openTest_ < 0 || static_cast<std::size_t>(openTest_) >= outcomes_.size() || window_.LineFinder == nullptr)
        return;
    const Routines::TestOutcome& outcome = outcomes_[static_cast<std::size_t>(openTest_)];
    const Routines::ProgramState& state = window_.State();
    // With another document in the editor the crash belongs to a different program, and its line
    // cannot be looked for in this text.
    if (!outcome.canFindLine || state.FilePath != runSourcePath_)
        return;
    Ui::CrashLocator::Request request;
    request.kind = runKind_;
    request.sourceName = Routines::SourceName(runSourcePath_);
    request.documentFolder = Routines::ExtractFileDir(runSourcePath_);
    request.editorText = Ui::WholeText(window_.SynEdit1);
    request.encoding = state.FileEncoding;
    request.causeId = outcome.crashCause;
    // The request carries the editor's present text; a single added space makes it differ from the
    // run's text and sets this flag.
    request.sourceChanged = request.editorText != runSourceText_;
    request.toolBinDir = Routines::ToolBinDir(state);
    request.pathDelim = state.PathDelim;
    request.windows = state.OsTag == "win";
    window_.LineFinder->Find(request);
}
