/*
 * Keeps the completion items as one list, which SetItemList replaces whole; the editor is pointed
 * to, not owned.
 */
#include "ui/SynCompletion.h"

#include <Qsci/qsciscintilla.h>

namespace Ui {

TSynCompletion::TSynCompletion(QsciScintilla* editor, QObject* parent)
    : QObject(parent)
    , editor_(editor)
{
    setObjectName(QStringLiteral("SynCompletion1"));
}

void TSynCompletion::SetItemList(const QStringList& items)
{
    items_ = items;
}

void TSynCompletion::Execute()
{
}

} // namespace Ui
