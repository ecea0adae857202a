#include "ui/Unit6.h"

TForm6::TForm6(QWidget* parent)
    : Ui::ActivatingDialog(parent)
{
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(QStringLiteral("Автор"));
    // A resizable frame with only the close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(458, 300);
}

void TForm6::FormActivate() {}
