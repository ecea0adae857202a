// Under Wine: a real MinGW-built program that crashes, started by Run in its
// new console; its real status code comes back and gives the Russian row.
// No gdb.exe is in the toolchain here, so the row offers no search.
#include "support/UiTestSupport.h"
#include "support/WindowsTestSupport.h"

#include "ui/widgets/BuildMessagesList.h"
#include "ui/widgets/ConsoleProcessComponent.h"
#include "ui/widgets/ProgramEndWatch.h"

#include <QListWidget>
#include <QToolButton>

namespace {

using namespace WindowsTestSupport;

class WindowsCrashRowTest : public TestSupport::WindowsFixture {
protected:
    QStringList Rows() const
    {
        QStringList rows;
        if (Form1->BuildMessages->isHidden())
            return rows;
        for (int i = 0; i < Form1->BuildMessages->count(); ++i)
            rows << Form1->BuildMessages->item(i)->text();
        return rows;
    }

    TempFolder pupil{"Ученик"};
    std::string documents = pupil.MakeFolder("Мои программы");
};

TEST_F(WindowsCrashRowTest, RealStatusCodesGiveTheirRows)
{
    const std::string source = documents + "\\задача.cpp";
    WriteBytes(source, "int main()\r\n{\r\n}\r\n");
    Copy(OwnFolder() + "zevra_crashing_program.exe", documents + "\\задача.exe");
    Start({QString::fromStdString(source)});
    const struct {
        const char* crash;
        const char* row; // how the row begins; empty: no row
    } cases[] = {
        {"index", "Программа аварийно завершилась: обращение к чужой памяти (код 0xC0000005)."},
        {"divide", "Программа аварийно завершилась: деление на ноль (код 0xC0000094)."},
        {"overrun", "Программа аварийно завершилась: запись за границу локального массива (код 0xC0000409)."},
        {"exit3", "Программа завершилась с кодом 3\n→ Если в программе нет exit(3)"},
        {"abort", "Программа завершилась с кодом 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.crash);
        ScopedVariable crash{L"ZEVRA_CRASH", c.crash};
        Form1->SpeedButton2->click();
        ASSERT_TRUE(Form1->ProgramEndWatcher->Watching());
        Form1->ProcessUTF8_1->WaitForEnd();
        Form1->CheckProgramEnd();
        const QStringList rows = Rows();
        ASSERT_GE(rows.size(), 1);
        EXPECT_TRUE(rows[0].startsWith(QString::fromUtf8(c.row))) << rows[0].toStdString();
        EXPECT_FALSE(rows[0].contains(QStringLiteral("«Найти строку»")));
    }
    EXPECT_TRUE(errors->messages.isEmpty());
}

} // namespace
