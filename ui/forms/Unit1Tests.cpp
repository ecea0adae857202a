// TForm1: the task tests' menu «Тесты»; the work is TaskTestsControl's.
#include "ui/forms/Unit1.h"

#include "ui/forms/TaskTestsControl.h"
#include "ui/widgets/ConsoleProcessComponent.h"

void TForm1::TestsShowClick()
{
    TaskTestsRun->ShowTests();
}

void TForm1::TestsCheckClick()
{
    TaskTestsRun->CheckOnTests();
}

void TForm1::TestsAddClick()
{
    TaskTestsRun->AddTest();
}

void TForm1::TestsFolderClick()
{
    TaskTestsRun->OpenTestsFolder();
}

bool TForm1::CompileForTests()
{
    if (!EnsureDocumentNamed())
        return false;
    const bool compiled = CompileDirectly();
    ProcessUTF8_1->WaitForEnd(); // strip and upx
    return compiled;
}
