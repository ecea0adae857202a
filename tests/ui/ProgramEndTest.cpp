// What BuildMessages says once a program started by Run has ended: a crash,
// a code, an interruption, a window that closed at once; nothing while the
// program runs, nothing for a program that ended well after its window was
// read, nothing when a later command took the console over. The batch
// commands: run.sh / run.bat without a program, and compile_run's messages
// when its console ended without a program.
#include "support/UiTestSupport.h"

#include "core/build/BuildNames.h"
#include "platform/CapturedRun.h"
#include "ui/editor/EditorText.h"
#include "ui/widgets/BuildMessagesList.h"
#include "ui/widgets/CrashLocator.h"
#include "ui/widgets/ConsoleProcessComponent.h"
#include "ui/widgets/ProgramEndWatch.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QToolButton>

#include <optional>
#include <string>
#include <vector>

namespace {

using Routines::DocumentKind;

// A console whose latest process ends when the test says, with the status
// and the run time the test gives.
class ScriptedProcess : public Platform::ConsoleProcess {
public:
    void SetCommandLine(const std::string& line) override { line_ = line; }
    std::string CommandLine() const override { return line_; }
    void Start() override
    {
        starts.push_back(line_);
        ended = false;
    }
    void WaitForEnd() override { ended = true; }
    bool HasEnded() override { return ended; }
    std::optional<int> ExitStatus() const override { return ended ? status : std::nullopt; }
    std::optional<double> RunSeconds() const override { return ended ? seconds : std::nullopt; }
    bool ClosedBeforeReport() const override { return ended && closed; }

    std::vector<std::string> starts;
    bool ended = true;
    std::optional<int> status;
    std::optional<double> seconds;
    bool closed = false;

private:
    std::string line_;
};

class ProgramEndTest : public TestSupport::WindowsFixture {
protected:
    void SetUp() override
    {
        WindowsFixture::SetUp();
        Start();
        Form1->CheckBox1->setChecked(false);
        Form1->CheckBox2->setChecked(false);
        auto fake = std::make_unique<ScriptedProcess>();
        process = fake.get();
        Form1->ProcessUTF8_1->SetImplementation(std::move(fake));
        Form1->State().FilePath = TempPath(QStringLiteral("first.cpp")).toStdString();
        Form1->SelectKind(DocumentKind::Cpp);
        Ui::SetWholeText(Form1->SynEdit1, "int main() { return 0; }");
        TestSupport::WriteBytes(TempPath(QStringLiteral("first.cpp")), "int main() { return 0; }\r\n");
        TestSupport::WriteBytes(TempPath(QStringLiteral("first.exe")), "built");
    }

    // Run, and the program ends with status after seconds.
    void RunAndEnd(std::optional<int> status, std::optional<double> seconds, bool closed = false)
    {
        Form1->BuildMessages->Dismiss();
        Form1->SpeedButton2->click();
        ASSERT_TRUE(Form1->ProgramEndWatcher->Watching());
        Form1->CheckProgramEnd();
        EXPECT_TRUE(Form1->BuildMessages->isHidden()); // still running: nothing yet
        process->status = status;
        process->seconds = seconds;
        process->closed = closed;
        process->ended = true;
        Form1->CheckProgramEnd();
        EXPECT_FALSE(Form1->ProgramEndWatcher->Watching());
    }
    QStringList Rows() const
    {
        QStringList rows;
        if (Form1->BuildMessages->isHidden())
            return rows;
        for (int i = 0; i < Form1->BuildMessages->count(); ++i)
            rows << Form1->BuildMessages->item(i)->text();
        return rows;
    }

    ScriptedProcess* process = nullptr;
};

TEST_F(ProgramEndTest, TheWayTheProgramEndedGivesItsRow)
{
    const bool windows = Form1->State().OsTag == "win";
    const struct {
        std::optional<int> status;
        std::optional<double> seconds;
        bool closed;
        std::vector<QString> rows; // each row begins so; empty: the panel stays hidden
    } cases[] = {
        {0, 5.0, false, {}},           // read and closed by the pupil: as before
        {std::nullopt, 0.1, false, {}}, // no status known: nothing to say
        {0, 0.05, false,
         {QStringLiteral("Программа завершилась за 0,05 с (код 0), и окно сразу закрылось. Чтобы окно подождало, "
                         "пока вы прочитаете вывод, поставьте курсор на строку перед концом main, щёлкните правой "
                         "кнопкой мыши и выберите «Остановить программу при закрытии», или запускайте программу "
                         "командой «Запуск» → «Запустить с помощью bat-файла».")}},
        {1, 12.0, false, {QStringLiteral("Программа завершилась с кодом 1")}},
        {1, 0.2, false, {QStringLiteral("Программа завершилась с кодом 1"), QStringLiteral("Программа завершилась за 0,20 с (код 1)")}},
        {std::nullopt, 3.0, true, {QStringLiteral("Программа прервана")}},
        {windows ? static_cast<int>(0xC000013Au) : 128 + 2, 3.0, false, {QStringLiteral("Программа прервана")}},
        {windows ? static_cast<int>(0xC0000005u) : 128 + 11, 0.02, false,
         {QStringLiteral("Программа аварийно завершилась: обращение к чужой памяти")}},
        {windows ? static_cast<int>(0xC0000094u) : 128 + 8, 0.02, false,
         {QStringLiteral("Программа аварийно завершилась: деление на ноль")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status.value_or(-1));
        RunAndEnd(c.status, c.seconds, c.closed);
        const QStringList rows = Rows();
        ASSERT_EQ(rows.size(), static_cast<qsizetype>(c.rows.size())) << rows.join('\n').toStdString();
        for (std::size_t i = 0; i < c.rows.size(); ++i)
            EXPECT_TRUE(rows[static_cast<qsizetype>(i)].startsWith(c.rows[i])) << rows[static_cast<qsizetype>(i)].toStdString();
    }
    EXPECT_TRUE(errors->messages.isEmpty());
}

TEST_F(ProgramEndTest, ACommandThatTakesTheConsoleOverEndsTheWatch)
{
    Form1->SpeedButton2->click();
    ASSERT_TRUE(Form1->ProgramEndWatcher->Watching());
    Form1->SpeedButton2->click(); // a second Run: the first program's end is not followed
    process->status = Form1->State().OsTag == "win" ? static_cast<int>(0xC0000005u) : 128 + 11;
    process->ended = true;
    Form1->CheckProgramEnd();
    EXPECT_EQ(Rows().size(), 1); // the second program's row only
    Form1->BuildMessages->Dismiss();
    Form1->SpeedButton2->click();
    process->ended = false;
    Form1->SpeedButton1->click(); // a compile takes the console over
    process->ended = true;
    Form1->CheckProgramEnd();
    EXPECT_FALSE(Form1->ProgramEndWatcher->Watching());
}

TEST_F(ProgramEndTest, TheSearchForAnotherDocumentsCrashIsRefused)
{
    RunAndEnd(Form1->State().OsTag == "win" ? static_cast<int>(0xC0000005u) : 128 + 11, 0.1);
    Form1->State().FilePath = TempPath(QStringLiteral("second.cpp")).toStdString();
    Form1->FindCrashLine();
    ASSERT_EQ(Rows().size(), 1);
    EXPECT_EQ(Rows()[0], QStringLiteral("В редакторе уже другая программа: откройте «first.cpp», запустите её снова и, "
                                        "если она опять аварийно завершится, найдите строку."));
    EXPECT_FALSE(Form1->LineFinder->Running());
}

TEST_F(ProgramEndTest, RunScriptWithoutAProgramGivesTheCompileFirstRowAndStartsNothing)
{
    QFile::remove(TempPath(QStringLiteral("first.exe")));
    for (QAction* command : {Form1->MenuItem(QStringLiteral("MenuItem57")), Form1->MenuItem(QStringLiteral("MenuItem56"))}) {
        SCOPED_TRACE(command->objectName().toStdString());
        process->starts.clear();
        Form1->BuildMessages->Dismiss();
        command->trigger();
        EXPECT_TRUE(process->starts.empty());
        ASSERT_EQ(Rows().size(), 1);
        EXPECT_EQ(Rows()[0], QStringLiteral("Программы «first.exe» ещё нет: сначала скомпилируйте её (кнопка «Компилировать»)."));
        // run.sh / run.bat itself is written as always.
        EXPECT_TRUE(QFile::exists(TempPath(QString::fromStdString(Form1->State().RunBatName))));
    }
    EXPECT_TRUE(errors->messages.isEmpty());
}

TEST_F(ProgramEndTest, CompileRunThatLeftNoProgramShowsTheCompilersMessages)
{
    std::vector<std::string> captured;
    Form1->ProcessUTF8_1->SetCapturedRunner([&](const std::string& line) {
        captured.push_back(line);
        Platform::CapturedRunResult run;
        run.output = "first.cpp: In function 'int main()':\nfirst.cpp:1:20: error: 'x' was not declared in this scope\n";
        run.totalBytes = run.output.size();
        run.exitCode = 1;
        return run;
    });
    Form1->SpeedButton8->click();
    ASSERT_EQ(process->starts.size(), 1u);
    process->ended = false;
    Form1->CheckProgramEnd();
    EXPECT_TRUE(captured.empty()); // the console is still open
    process->ended = true;
    Form1->CheckProgramEnd();
    ASSERT_EQ(captured.size(), 1u);
    EXPECT_NE(captured[0].find("first.cpp -o first.exe"), std::string::npos) << captured[0];
    const QStringList rows = Rows();
    ASSERT_GE(rows.size(), 2);
    EXPECT_TRUE(rows.join('\n').contains(QStringLiteral("строка 1, столбец 20: ошибка: 'x' was not declared in this scope")))
        << rows.join('\n').toStdString();
    // Run then keeps the messages under the compile-first row.
    process->starts.clear();
    Form1->MenuItem(QStringLiteral("MenuItem57"))->trigger();
    EXPECT_TRUE(process->starts.empty());
    EXPECT_TRUE(Rows()[0].startsWith(QStringLiteral("Программы «first.exe» нет: последняя компиляция не удалась.")));
    EXPECT_GE(Rows().size(), 3);

    // A compile_run that produced its program leaves the panel as it is.
    Form1->BuildMessages->Dismiss();
    captured.clear();
    Form1->SpeedButton8->click();
    TestSupport::WriteBytes(TempPath(QStringLiteral("first.exe")), "built");
    Form1->CheckProgramEnd();
    EXPECT_TRUE(captured.empty());
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_TRUE(errors->messages.isEmpty());
}

} // namespace
