#include "ui/forms/Unit6.h"

#include "ui/forms/InfoWindowParts.h"
#include "ui/forms/Unit1.h"
#include "ui/forms/Unit5.h"

#include <QFrame>
#include <QPlainTextEdit>

TForm6::TForm6(QWidget* parent)
    : Ui::ActivatingDialog(parent)
{
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(QStringLiteral("Автор"));
    // A resizable frame with only the close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(458, 300);

    Panel1 = Ui::FillingPanel(this, "Panel1");
    Memo1 = Ui::DisabledMemo(Panel1, "Memo1");
}

void TForm6::FormActivate()
{
    // The about window is created before this one and lives as long.
    const QStringList lines = Form5 == nullptr ? QStringList() : Ui::MemoLines(Form5->Memo3);
    Memo1->clear();
    for (const QString& line : lines)
        Memo1->appendPlainText(line);
}
