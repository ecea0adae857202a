#include "ui/widgets/MenuIconStyle.h"

#include <QMenu>
#include <QProxyStyle>

namespace Ui {

namespace {

class MenuIconStyle final : public QProxyStyle {
public:
    explicit MenuIconStyle(int px) : px_(px) {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_SmallIconSize)
            return px_;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    int Size() const { return px_; }

private:
    int px_;
};

} // namespace

void SetMenuIconSize(QMenu* menu, int px)
{
    if (const auto* current = dynamic_cast<const MenuIconStyle*>(menu->style()); current && current->Size() == px)
        return;
    // Owned by the menu; the widget holds its style through a guarded pointer,
    // so the order in which the two are destroyed does not matter.
    auto* style = new MenuIconStyle(px);
    style->setParent(menu);
    menu->setStyle(style);
}

} // namespace Ui
