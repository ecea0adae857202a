/*
 * Builds one small HTML page from a message's data roles and uses it both to paint the row and to
 * measure it. Painting has the style draw frame and selection first, then puts the icon and the
 * page on top; measuring builds the page again and reads its height. Both paths share the same
 * page builder and width formula, so the text wraps as it was measured while the row keeps that
 * width. Nothing is stored between calls, so changed item data shows at the next paint.
 */
#include "ui/widgets/BuildMessageDelegate.h"

#include "core/build/BuildReport.h"

#include <QAbstractItemView>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace Ui {
namespace {

constexpr int kPadding = 4;
constexpr int kIconSize = 16;
// Where the text column starts: 4 + 16 + 6 = 26 pixels from the row's left edge, also in rows
// without an icon.
constexpr int kTextLeft = kPadding + kIconSize + 6;
constexpr int kExplanationIndent = 14;

using Routines::MessageKind;

// An item without the role yields 0 here, so it is drawn as the kind whose value is 0.
MessageKind KindOf(const QModelIndex& index)
{
    return static_cast<MessageKind>(index.data(BuildMessageRole::Kind).toInt());
}

// Lightness runs from 0 to 255, so 128 splits the range in half.
bool DarkBackground(const QPalette& palette)
{
    return palette.color(QPalette::Base).lightness() < 128;
}

// The colour of the kind's word; the icon and the word itself say the kind
// as well, so the colour is never the only sign.
QColor KindColour(MessageKind kind, bool dark)
{
    // There is no default label, so a compiler can warn when a new kind is not handled here.
    switch (kind) {
    case MessageKind::Error:
    case MessageKind::Problem: return dark ? QColor(0xFF, 0x7A, 0x70) : QColor(0xB0, 0x00, 0x00);
    case MessageKind::Warning: return dark ? QColor(0xF0, 0xC0, 0x50) : QColor(0x8A, 0x5A, 0x00);
    case MessageKind::Note:
    case MessageKind::Notice: break;
    }
    return dark ? QColor(0x90, 0xB8, 0xE8) : QColor(0x20, 0x50, 0x90);
}

// Halfway between the text and the background: the look of a note.
QColor Quieter(const QColor& text, const QColor& background)
{
    return QColor((text.red() + background.red()) / 2, (text.green() + background.green()) / 2,
                  (text.blue() + background.blue()) / 2);
}

// A note gets a null icon, which paint skips.
QIcon KindIcon(MessageKind kind, const QStyle* style)
{
    switch (kind) {
    case MessageKind::Error:
    case MessageKind::Problem: return style->standardIcon(QStyle::SP_MessageBoxCritical);
    case MessageKind::Warning: return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case MessageKind::Notice: return style->standardIcon(QStyle::SP_MessageBoxInformation);
    case MessageKind::Note: break;
    }
    return {};
}

// Escaping has to come first: done after the replacement, it would turn the inserted line breaks
// into visible text.
QString Html(const QString& text)
{
    return text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

// The row as a small page: colours come from the palette of the state the
// row is drawn in (selected or not).
void FillDocument(QTextDocument& document, const QModelIndex& index, const QPalette& palette, bool selected,
                  const QFont& font)
{
    const MessageKind kind = KindOf(index);
    const QColor background = palette.color(selected ? QPalette::Highlight : QPalette::Base);
    QColor textColour = palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    const bool quiet = kind == MessageKind::Note || index.data(BuildMessageRole::FollowsEarlier).toBool();
    // A selected row keeps the full highlight text colour, since a blend with the highlight would
    // be hard to read.
    if (quiet && !selected)
        textColour = Quieter(textColour, background);
    const QColor kindColour = selected || quiet ? textColour : KindColour(kind, DarkBackground(palette));

    // The pre-wrap style keeps runs of spaces in the message, which HTML would otherwise fold into
    // one.
    QString html = QStringLiteral("<div style=\"color:%1; white-space:pre-wrap\">").arg(textColour.name());
    const QString place = index.data(BuildMessageRole::Place).toString();
    const QString word = index.data(BuildMessageRole::KindWord).toString();
    // Place and word are joined by a colon only when present: "5", "error" and "x" give "5: error:
    // x", while a row with neither shows just "x".
    QString head;
    if (!place.isEmpty())
        head += QStringLiteral("<b>%1</b>").arg(Html(place));
    if (!word.isEmpty())
        head += (head.isEmpty() ? QString() : QStringLiteral(": ")) +
                QStringLiteral("<span style=\"color:%1\">%2</span>").arg(kindColour.name(), Html(word));
    html += head + (head.isEmpty() ? QString() : QStringLiteral(": ")) +
            Html(index.data(BuildMessageRole::Text).toString()) + QStringLiteral("</div>");
    const QString explanation = index.data(BuildMessageRole::Explanation).toString();
    // The explanation is filled in last, so a percent sign and digit inside it are not taken for a
    // placeholder.
    if (!explanation.isEmpty())
        html += QStringLiteral("<div style=\"color:%1; margin-top:2px; margin-left:%2px\">%3</div>")
                    .arg(textColour.name())
                    .arg(kExplanationIndent)
                    .arg(Html(explanation));

    // The document's own margin would come on top of kPadding, which already supplies the spacing.
    document.setDocumentMargin(0);
    document.setDefaultFont(font);
    document.setHtml(html);
}

// A row 300 wide leaves 300 - 26 - 4 = 270 for the text; one 50 wide would leave 20 and gets 40.
// The floor also keeps the width from going negative, which Qt takes as "do not wrap".
int TextWidth(int rowWidth)
{
    return std::max(40, rowWidth - kTextLeft - kPadding);
}

} // namespace

void BuildMessageDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const
{
    // Works on a copy because initStyleOption fills in the display text, which must be cleared
    // before the style draws or it would show beneath the document.
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QStyle* style = item.widget ? item.widget->style() : QApplication::style();

    // The row's frame and selection as the style draws them, without its text.
    item.text.clear();
    item.icon = QIcon();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);

    const bool selected = option.state.testFlag(QStyle::State_Selected);
    QPalette palette = option.palette;
    // The style draws the selection of an inactive window in other colours; the text has to come
    // from the same colour group to match it.
    if (!option.state.testFlag(QStyle::State_Active))
        palette.setCurrentColorGroup(QPalette::Inactive);
    const QIcon icon = KindIcon(KindOf(index), style);
    if (!icon.isNull())
        icon.paint(painter, QRect(option.rect.left() + kPadding, option.rect.top() + kPadding, kIconSize, kIconSize));

    QTextDocument document;
    FillDocument(document, index, palette, selected, option.font);
    document.setTextWidth(TextWidth(option.rect.width()));
    // The shift and the clip must be undone afterwards, or the next row drawn with this painter
    // would inherit them.
    painter->save();
    painter->translate(option.rect.left() + kTextLeft, option.rect.top() + kPadding);
    // In the shifted coordinates, this height ends exactly at the row's bottom edge.
    const QRect clip(0, 0, TextWidth(option.rect.width()), option.rect.height() - kPadding);
    painter->setClipRect(clip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = clip;
    document.documentLayout()->draw(painter, context);
    painter->restore();
}

QSize BuildMessageDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The rows wrap to the panel's width.
    int width = option.rect.width();
    // With no view in the option, the width of option.rect counts;
    // BuildMessagesList::OpeningHeight relies on this to measure for a width of its choice.
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
        width = view->viewport()->width();
    QTextDocument document;
    // Selection changes only colours, not the height, so measuring the unselected look is enough.
    FillDocument(document, index, option.palette, false, option.font);
    document.setTextWidth(TextWidth(width));
    // Rounded up, since 31.2 cut to 31 could clip the last line.
    const int height = static_cast<int>(std::ceil(document.size().height()));
    // The icon sets the least height: text 12 high gives 16 + 8 = 24, text 40 high gives 48.
    return {width, std::max(kIconSize, height) + 2 * kPadding};
}

} // namespace Ui
