#pragma once
// TForm1, the main window: toolbar, editor, status bar and menus.
//
// | name             | what it is                     | what it does                                   |
// |------------------|--------------------------------|------------------------------------------------|
// | Panel1           | toolbar panel, top, 51 px      | holds the buttons, kind radios and Label1      |
// | SpeedButton10    | icon button                    | sample program first.cpp                       |
// | SpeedButton5     | icon button                    | New from the template of the current kind      |
// | SpeedButton6     | icon button                    | Open                                           |
// | SpeedButton4     | icon button                    | Save                                           |
// | SpeedButton3     | icon button                    | Save As                                        |
// | SpeedButton9     | icon button                    | shows the settings window Form2                |
// | SpeedButton1     | icon button                    | Compile                                        |
// | SpeedButton8     | icon button                    | compile and run through the batch file         |
// | SpeedButton2     | icon button                    | Run                                            |
// | SpeedButton11    | icon button                    | run through the run batch file                 |
// | RadioButton1..3  | radio buttons "С", "С++", ".h" | the document kind                              |
// | CheckBox1        | check box "Очистить"           | strip the produced program                     |
// | CheckBox2        | check box "Сжать"              | compress the produced program with upx         |
// | Button2, Button3 | push buttons "F+", "F-"        | editor font one point larger / smaller         |
// | Button4, Button1 | hidden push buttons            | re-read the file from CP866 / CP1251           |
// | SpeedButton7     | hidden icon button             | Compile, wait, then Run                        |
// | Label1           | label docked right             | shows VersionText                              |
// | Splitter1        | vertical splitter              | drags the toolbar's height                     |
// | Panel2           | editor panel                   | holds SynEdit1, BuildMessages and StatusBar1   |
// | SynEdit1         | QScintilla editor              | the document's text                            |
// | SynCppSyn1       | C/C++ lexer                    | colours of the editor and of the HTML export   |
// | SynCompletion1   | completion list                | Ctrl+Space                                     |
// | BuildMessagesGrip| thin bar above BuildMessages   | drags the list's height                        |
// | BuildMessages    | list under the editor          | why the last build or run did not work         |
// | StatusBar1       | status bar, one plain text     | shows the compile line or the program name     |
// | EncodingLabel    | label at the status bar's right| the document's encoding (CP866, CP1251, UTF-8) |
// | MainMenu1        | main menu                      | Файл, Правка, Вставить, Запуск, Сервис, Справка|
// | PopupMenu1       | editor's context menu          | edit, build and run commands                   |
// | MenuItemNN       | menu actions                   | run the handler their menu table names         |
// | OpenDialog1      | file dialog, made on first use | Open                                           |
// | SaveDialog1      | file dialog, made on first use | Save, Save As                                  |
// | SaveDialog_html  | file dialog, made on first use | HTML export                                    |
// | SynExporterHTML1 | HTML exporter                  | the text as a coloured HTML page               |
// | ProcessUTF8_1    | console process                | starts tools and programs in a new console     |
// | ProgramEndWatcher| watch of the started program   | tells BuildMessages how the program ended      |
// | LineFinder       | crash search («Найти строку»)  | a debug copy under gdb finds the crash's line  |
// | TaskTestsControl | task tests (TaskTestsControl.h)| the «Тесты» menu, the lower tabs, the test runs|

#include "core/document/DocumentKind.h"
#include "core/ProgramState.h"
#include "ui/widgets/OnFirstUse.h"
#include "ui/widgets/QuestionBox.h"

#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QCloseEvent;
class QCheckBox;
class QFileDialog;
class QFrame;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QSplitter;
class QStatusBar;
class QToolButton;
class QsciLexerCPP;
class QsciScintilla;

class TaskTestsControl;
class TForm2;
class TForm4;
class TForm5;
class TForm6;

namespace Routines {
struct BuildContext;
}

namespace Ui {
class BuildMessagesList;
class ConsoleProcessComponent;
class CrashLocator;
class PanelGrip;
class ProgramEndWatch;
class HtmlExporter;
class TSynCompletion;
}

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // exePath: the program's real full path; arguments: the command-line
    // arguments after the program's own name.
    TForm1(Routines::ProgramState& state, const QString& exePath, const QStringList& arguments);
    ~TForm1() override;

    Routines::ProgramState& State() { return state_; }

    // Start-up: the constants, the paths, the document, the keywords, the
    // version and the settings. Throws when the keyword or settings file
    // exists but cannot be read; the entry shows that in the error box.
    void FormCreate();

    // Document kind: the state of RadioButton1..3.
    Routines::DocumentKind CurrentKind() const;
    void SelectKind(Routines::DocumentKind kind);

    // Edit and window commands.
    void MenuItem1Click();  // undo
    void MenuItem2Click();  // redo
    void MenuItem3Click();  // cut
    void MenuItem4Click();  // copy
    void MenuItem5Click();  // paste
    void MenuItem28Click(); // delete the selection
    void MenuItem6Click();  // select all
    void MenuItem23Click(); // exit
    void Button2Click();    // font one point larger
    void Button3Click();    // font one point smaller
    void SpeedButton9Click(); // settings window
    void MenuItem54Click();   // keyword-list window
    void MenuItem29Click();   // about window
    void MenuItem30Click();   // author window
    int EditorFontPoints() const { return editorFontPoints_; }

    // Documents (Unit1Documents.cpp).
    void OpenFile();
    void ShowDocumentPath(); // FilePath as the window caption
    // Whether the editor's text may be replaced or discarded: yes without
    // unsaved changes; otherwise the pupil is asked «Сохранить изменения…?»,
    // and «Да» saves as Save does (false when that save is cancelled; a
    // failed save throws), «Нет» gives it up, «Отмена» keeps it.
    bool MayDiscardDocument();
    // Save's work: true once the text is written.
    bool SaveCurrentDocument();
    // An untitled document is named and saved first (Save's dialog); false
    // when the pupil cancels. A titled one is left as it is, unless a
    // template from New would replace another program in its file: then
    // the pupil is asked first (AgreeToTemplateOverFile).
    bool EnsureDocumentNamed();
    // The first save after New onto a file that holds another program asks
    // «Заменить программу в «…» новым шаблоном?»: «Да» lets the save go on,
    // «Нет» saves under a new name through Save As (true once saved there),
    // «Отмена» stops the command. True with nothing asked otherwise.
    bool AgreeToTemplateOverFile();
    // The document was written or replaced by another: a later save asks
    // nothing about the template.
    void ForgetTemplateOverFile() { templateOverFile_ = false; }
    void SpeedButton10Click(); // sample program first.cpp
    void SpeedButton5Click();  // New from the template
    void SpeedButton6Click();  // Open
    void SpeedButton4Click();  // Save
    void SpeedButton3Click();  // Save As
    void Button4Click();       // re-read as CP866
    void Button1Click();       // re-read as CP1251

    // The end of the system session (Unit1Session.cpp). With unsaved
    // changes the pupil is asked where the system allows it (false: the
    // pupil cancelled, so the session should not end); otherwise the text
    // goes to a recovery file in the first of RecoveryFolders that takes it.
    bool EndOfSession(bool mayAsk);
    std::vector<std::string> RecoveryFolders() const; // the program's folder, then the per-user one
    // The message about recovery files the last session left in folders
    // (empty when there are none); each notice is reported once.
    QString TakeRecoveryReport(const std::vector<std::string>& folders);

    // The document's encoding (Unit1Encoding.cpp). Before a save: when the
    // encoding cannot hold every character of the editor's text, asks
    // whether to save as UTF-8 (the document becomes UTF-8); false when the
    // pupil cancels and nothing may be written.
    bool AgreeToEncoding();
    void ShowEncoding(); // EncodingLabel shows FileEncoding

    // Building and running (Unit1Build.cpp).
    void SpeedButton1Click();  // Compile
    void SpeedButton2Click();  // Run
    void SpeedButton7Click();  // Compile, wait, Run
    void SpeedButton8Click();  // compile and run through the batch file
    void SpeedButton11Click(); // run through the run batch file
    void MenuItem12Click();    // keep-console-open lines
    void Stop();

    // The task tests' menu «Тесты» (Unit1Tests.cpp).
    void TestsShowClick();   // «Показать тесты»
    void TestsCheckClick();  // «Проверить на тестах»
    void TestsAddClick();    // «Добавить тест»
    void TestsFolderClick(); // «Открыть папку тестов»
    // Saves and compiles as Compile does and waits for strip and upx; false
    // when nothing was compiled (the reasons are in BuildMessages).
    bool CompileForTests();

    // Snippets (Unit1Snippets.cpp).
    void MenuItem44Click();
    void MenuItem47Click();
    void MenuItem45Click();
    void MenuItem46Click();
    void MenuItem48Click();
    void MenuItem49Click();
    void MenuItem50Click();
    void MenuItem51Click();
    void MenuItem52Click();
    void MenuItem53Click();

    // HTML export (Unit1Export.cpp).
    void MenuItem31Click();

    // The menu action with the given name ("MenuItem25"), or null.
    QAction* MenuItem(const QString& name) const;

    // Which handler every toolbar control and menu item runs, as the tables
    // of Unit1Commands.cpp give it.
    using Handler = void (TForm1::*)();
    struct CommandRoute {
        const char* control; // objectName of the button or menu action
        Handler handler;
    };
    static const std::vector<CommandRoute>& CommandRoutes();

    // Tests: every command control then hands its handler to runner instead
    // of running it; an empty runner restores the handlers.
    void SetCommandRunner(std::function<void(Handler)> runner);

    // Components.
    QFrame* Panel1 = nullptr;
    QToolButton* SpeedButton10 = nullptr;
    QToolButton* SpeedButton5 = nullptr;
    QToolButton* SpeedButton6 = nullptr;
    QToolButton* SpeedButton4 = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QToolButton* SpeedButton9 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton8 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QToolButton* SpeedButton11 = nullptr;
    QToolButton* SpeedButton7 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QRadioButton* RadioButton3 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button1 = nullptr;
    QLabel* Label1 = nullptr;
    QSplitter* Splitter1 = nullptr;
    QFrame* Panel2 = nullptr;
    QsciScintilla* SynEdit1 = nullptr;
    QsciLexerCPP* SynCppSyn1 = nullptr;
    Ui::TSynCompletion* SynCompletion1 = nullptr;
    Ui::PanelGrip* BuildMessagesGrip = nullptr;
    Ui::BuildMessagesList* BuildMessages = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* EncodingLabel = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    Ui::OnFirstUse<QFileDialog> OpenDialog1;
    Ui::OnFirstUse<QFileDialog> SaveDialog1;
    Ui::OnFirstUse<QFileDialog> SaveDialog_html;
    Ui::HtmlExporter* SynExporterHTML1 = nullptr;
    Ui::ConsoleProcessComponent* ProcessUTF8_1 = nullptr;
    // Watches the program that Run started, or compile_run's console, and
    // says in BuildMessages how it ended (Unit1RunWatch.cpp).
    Ui::ProgramEndWatch* ProgramEndWatcher = nullptr;
    // «Найти строку»: the crashed program under the debugger.
    Ui::CrashLocator* LineFinder = nullptr;

    // What the watch does once the program has ended (tests call it: the
    // watch's timer makes the same look every 200 ms).
    void CheckProgramEnd();
    // The search that a crash row offers.
    void FindCrashLine();
    TaskTestsControl* TaskTestsRun = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Exit and the close box: asks about unsaved changes first.
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildToolbar();
    void BuildEditorPanel();
    void BuildMainMenu();
    void BuildPopupMenu();
    void BuildDialogs();
    QAction* AddMenuItem(QMenu* menu, const char* name, const QString& caption, const QString& icon);
    void ConnectHandlers();
    void RunCommand(Handler handler);
    void PlaceVersionLabel();
    // The name for a new file from SaveDialog1, or empty when the pupil
    // cancels or will not replace another existing file.
    std::string AskSaveName();
    void ConnectSessionEnd();
    void UseConfigFolder();
    // The direct Compile; true when it went well or had nothing to do.
    bool CompileDirectly();
    // Shows a failure of a build or run command in BuildMessages.
    void ShowBuildFailure(const std::exception& failure, bool keepRows = false);
    // The two batch commands: write the script with writeScript (on a system
    // that builds), then start scriptName.
    void RunBatchCommand(void (*writeScript)(Routines::BuildContext&, Routines::DocumentKind), const std::string& scriptName);

    // The program Run started, and compile_run: watched until its console ends.
    void WatchCurrentProgram(const std::function<void()>& onEnd);
    void WatchRun();
    void ShowRunEnd();
    void WatchBatchCompile();
    void ShowBatchCompileEnd();
    // Run with a batch file: the direct Run's row when there is no program.
    bool RefuseRunWithoutProgram();

    struct WatchedProgram {
        std::string filePath;   // the document it was built from
        std::string folder;     // where it ran
        std::string sourceName; // its source, in that folder
        std::string baseName;
        Routines::DocumentKind kind = Routines::DocumentKind::Cpp;
        std::string causeId;    // how it crashed, for the search
    };

    Routines::ProgramState& state_;
    QString exePath_;
    QStringList arguments_;
    int editorFontPoints_;
    std::map<QString, QAction*> menuItems_;
    // The pupil answered about the text at the end of the session; the close
    // that follows does not ask again unless the text changed since.
    bool sessionAnswered_ = false;
    std::function<void(Handler)> commandRunner_;
    bool lastCompileFailed_ = false;
    WatchedProgram watched_;
    // The text the last compile built from (known once one ran here).
    std::optional<std::string> lastCompiledText_;
    Ui::Answer AskTemplateOverFile();
    bool SaveUnderNewName(); // Save As's work: true once written there
    // New filled a titled document with a template that has not been saved
    // over its file yet.
    bool templateOverFile_ = false;
};

// The window values, set by CreateApplicationWindows in the creation order.
extern TForm1* Form1;
extern TForm2* Form2;
extern TForm5* Form5;
extern TForm6* Form6;
extern TForm4* Form4;

// Creates the five windows in order, each stored in its window value before
// its creation handler runs; a failure of a creation handler is shown in the
// error box and the next window is created.
void CreateApplicationWindows(Routines::ProgramState& state, const QString& exePath, const QStringList& arguments);

// Destroys the five windows and clears the window values (tests, the exit).
void DestroyApplicationWindows();
