/*
 * Puts the first installed family of three at the head of the application's font, sets 9 pt and
 * applies it application-wide.
 */
#include "ui/widgets/ApplicationFont.h"

#include "ui/widgets/FontFamilies.h"

#include <QApplication>
#include <QFont>

namespace Ui {

void ApplyApplicationFont()
{
    QFont font = QApplication::font();
    font.setFamilies(InstalledFamilies({QStringLiteral("Segoe UI"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")}));
    font.setPointSize(9);
    QApplication::setFont(font);
}

} // namespace Ui
