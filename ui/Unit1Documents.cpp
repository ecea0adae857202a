// TForm1: the document commands (open, save, new, sample, code-page re-read).
#include "ui/Unit1.h"

#include "platform/FileSystem.h"
#include "ui/EditorText.h"

#include <Qsci/qsciscintilla.h>

// Loads the file named by state_.FilePath, so the path and extension must be set before the call.
// The extension is compared exactly: ".CPP" or ".txt" selects nothing and leaves the document kind
// as it was.
void TForm1::OpenFile()
{
    if (state_.FileExt == ".c")
        SelectKind(Routines::DocumentKind::C);
    else if (state_.FileExt == ".cpp")
        SelectKind(Routines::DocumentKind::Cpp);
    else if (state_.FileExt == ".h")
        SelectKind(Routines::DocumentKind::Header);
    SynEdit1->clear();
    Ui::SetWholeText(SynEdit1, Platform::ReadWholeFile(state_.FilePath));
    setWindowTitle(QString::fromStdString(state_.FilePath));
}

void TForm1::SpeedButton10Click() {}
void TForm1::SpeedButton5Click() {}
void TForm1::SpeedButton6Click() {}
void TForm1::SpeedButton4Click() {}
void TForm1::SpeedButton3Click() {}
void TForm1::Button4Click() {}
void TForm1::Button1Click() {}
