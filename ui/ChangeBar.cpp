#include "ui/ChangeBar.h"

namespace Ui {

void MarkModifiedLinesSaved(QsciScintilla*)
{
}

} // namespace Ui
