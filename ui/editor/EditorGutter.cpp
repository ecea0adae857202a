/*
 * Sets up the editor's margins, the markers drawn in them and their colours, and keeps the
 * line-number column wide enough for the line count. ConfigureGutter does the main work: it
 * creates the margins, gives them font and colours, defines the change bar and fold markers, and
 * measures the number column last, because that depends on the font. Bookmark pictures come
 * separately and later, guarded by a property on the editor. Widths are held by Scintilla alone,
 * so GutterWidth reads them back from there.
 */
#include "ui/editor/EditorGutter.h"

#include "ui/editor/EditorMarkers.h"
#include "ui/editor/EditorSend.h"
#include "ui/editor/EditorStyles.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPalette>

#include <string>

namespace Ui {
namespace {

using namespace EditorMarks;

// The line numbers' own font: small enough that two digits fit in the
// column's 21 pixels, and not changed by the editor's font size commands.
constexpr int kLineNumberPoints = 9;
// Pixels added to the measured text, so that the digits do not touch the column's edges.
constexpr int kLineNumberPadding = 6;

const QColor kChangedYellow(252, 233, 0);
const QColor kSavedGreen(0, 128, 0);
const QColor kGreyLine(128, 128, 128);
const QColor kFoldGrey(192, 192, 192);

// The mask chooses which markers a symbol margin draws; 0 lets none through. Clicks are switched
// off here for every margin, so a margin that needs them must be made sensitive after this call.
void SetMargin(QsciScintilla* editor, int margin, int type, int width, int mask)
{
    const auto m = static_cast<unsigned long>(margin);
    Send(editor, QsciScintilla::SCI_SETMARGINTYPEN, m, type);
    Send(editor, QsciScintilla::SCI_SETMARGINWIDTHN, m, width);
    Send(editor, QsciScintilla::SCI_SETMARGINMASKN, m, mask);
    Send(editor, QsciScintilla::SCI_SETMARGINSENSITIVEN, m, 0);
}

// The colours go through the editor's own SendScintilla, whose QColor overload converts them to
// Scintilla's colour format.
void DefineMarker(QsciScintilla* editor, int marker, int symbol, const QColor& fore, const QColor& back)
{
    const auto m = static_cast<unsigned long>(marker);
    Send(editor, QsciScintilla::SCI_MARKERDEFINE, m, symbol);
    editor->SendScintilla(QsciScintilla::SCI_MARKERSETFORE, m, fore);
    editor->SendScintilla(QsciScintilla::SCI_MARKERSETBACK, m, back);
}

// A bookmark: a small dark blue tag with its digit in white. (Scintilla's
// own character markers draw nothing in a column this wide.)
QImage BookmarkImage(int number)
{
    QImage image(14, 14, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 160));
    // The half-pixel inset puts the tag between 0.5 and 13.5, so its smoothed edge is not cut off
    // by the 14-pixel image.
    painter.drawRoundedRect(QRectF(0.5, 0.5, 13, 13), 2.5, 2.5);
    QFont font = EditorFont(kLineNumberPoints);
    font.setBold(true);
    // A pixel size replaces the point size the font was made with, which ties the digit to the
    // image's fixed pixels and not to the screen's resolution.
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, 14, 14), Qt::AlignCenter, QString::number(number));
    return image;
}

// Name of the dynamic property that records, on the editor itself, that its bookmark pictures are
// defined.
constexpr char kBookmarksDrawn[] = "zevraBookmarksDrawn";

void DefineChangeBar(QsciScintilla* editor)
{
    // Both colours are the same, which makes the bar one solid block.
    DefineMarker(editor, kModifiedMarker, QsciScintilla::SC_MARK_FULLRECT, kChangedYellow, kChangedYellow);
    DefineMarker(editor, kSavedMarker, QsciScintilla::SC_MARK_FULLRECT, kSavedGreen, kSavedGreen);
}

void DefineFoldMarkers(QsciScintilla* editor)
{
    struct FoldMarker {
        int marker;
        int symbol;
    };
    const FoldMarker markers[] = {
        {QsciScintilla::SC_MARKNUM_FOLDEROPEN, QsciScintilla::SC_MARK_BOXMINUS},
        {QsciScintilla::SC_MARKNUM_FOLDER, QsciScintilla::SC_MARK_BOXPLUS},
        {QsciScintilla::SC_MARKNUM_FOLDERSUB, QsciScintilla::SC_MARK_VLINE},
        {QsciScintilla::SC_MARKNUM_FOLDERTAIL, QsciScintilla::SC_MARK_LCORNER},
        {QsciScintilla::SC_MARKNUM_FOLDEREND, QsciScintilla::SC_MARK_BOXPLUSCONNECTED},
        {QsciScintilla::SC_MARKNUM_FOLDEROPENMID, QsciScintilla::SC_MARK_BOXMINUSCONNECTED},
        {QsciScintilla::SC_MARKNUM_FOLDERMIDTAIL, QsciScintilla::SC_MARK_TCORNER},
    };
    // For these symbols the fore colour fills the box, and the back colour draws its outline, its
    // sign and the connecting lines.
    for (const FoldMarker& m : markers)
        DefineMarker(editor, m.marker, m.symbol, Qt::white, kGreyLine);
    // The 1 tells Scintilla to use the given colour in place of its default. The fold margin is
    // drawn as a pattern of two colours, so giving both the same value makes it plain.
    editor->SendScintilla(QsciScintilla::SCI_SETFOLDMARGINCOLOUR, 1UL, kFoldGrey);
    editor->SendScintilla(QsciScintilla::SCI_SETFOLDMARGINHICOLOUR, 1UL, kFoldGrey);
}

// Counts by dividing: 1000 goes to 100, 10 and 1, three steps on top of the first digit, which
// gives 4. Zero counts as one digit.
int DigitCount(long number)
{
    int digits = 1;
    while (number >= 10) {
        number /= 10;
        ++digits;
    }
    return digits;
}

} // namespace

void ConfigureGutter(QsciScintilla* editor)
{
    const QPalette palette = QApplication::palette();
    // The number of margins is set first, since the calls below address margins by index.
    Send(editor, QsciScintilla::SCI_SETMARGINS, kMarginCount);

    SetMargin(editor, kBookmarkMargin, QsciScintilla::SC_MARGIN_SYMBOL, kBookmarkWidth, kBookmarkMask);
    SetMargin(editor, kLineNumberMargin, QsciScintilla::SC_MARGIN_NUMBER, kLineNumberMinWidth, 0);
    SetMargin(editor, kChangeBarMargin, QsciScintilla::SC_MARGIN_SYMBOL, kChangeBarWidth, kChangeBarMask);
    SetMargin(editor, kSeparatorWhiteMargin, QsciScintilla::SC_MARGIN_COLOUR, kSeparatorWhiteWidth, 0);
    SetMargin(editor, kSeparatorLineMargin, QsciScintilla::SC_MARGIN_COLOUR, kSeparatorLineWidth, 0);
    SetMargin(editor, kFoldMargin, QsciScintilla::SC_MARGIN_SYMBOL, kFoldWidth, QsciScintilla::SC_MASK_FOLDERS);
    // Must follow SetMargin, which has just switched clicks off for this margin too.
    Send(editor, QsciScintilla::SCI_SETMARGINSENSITIVEN, kFoldMargin, 1);
    editor->SendScintilla(QsciScintilla::SCI_SETMARGINBACKN, kSeparatorWhiteMargin, QColor(Qt::white));
    editor->SendScintilla(QsciScintilla::SCI_SETMARGINBACKN, kSeparatorLineMargin, kGreyLine);

    // Line numbers, bookmarks and the change bar stand on the button face.
    QFont numbers = EditorFont(kLineNumberPoints);
    // This font also sets the line-number style that UpdateLineNumberWidth measures, so it has to
    // be in place before the call at the end.
    editor->setMarginsFont(numbers);
    // The Active group is named outright so that the colours do not depend on whether the window
    // has the focus at this moment.
    editor->setMarginsBackgroundColor(palette.color(QPalette::Active, QPalette::Button));
    editor->setMarginsForegroundColor(palette.color(QPalette::Active, QPalette::ButtonText));

    // The text starts right after the gutter; nothing on the right.
    Send(editor, QsciScintilla::SCI_SETMARGINLEFT, 0, 2);
    Send(editor, QsciScintilla::SCI_SETMARGINRIGHT, 0, 0);

    DefineChangeBar(editor);
    DefineFoldMarkers(editor);
    UpdateLineNumberWidth(editor);
}

void DefineBookmarkMarkers(QsciScintilla* editor)
{
    if (editor->property(kBookmarksDrawn).toBool())
        return;
    // The marker number is the bookmark number itself, so markers 0 to 9 are taken by bookmarks.
    for (int number = 0; number < kBookmarkCount; ++number)
        editor->markerDefine(BookmarkImage(number), number);
    editor->setProperty(kBookmarksDrawn, true);
}

// Reads the line count at the moment of the call, so it has to be called again after the count
// changes; the column also shrinks back when lines go.
void UpdateLineNumberWidth(QsciScintilla* editor)
{
    const int digits = DigitCount(Send(editor, QsciScintilla::SCI_GETLINECOUNT));
    // 1200 lines are measured as "9999". Fewer than ten lines are still measured as "99", so the
    // column does not change between 9 and 10 lines.
    const std::string widest(static_cast<std::size_t>(digits < 2 ? 2 : digits), '9');
    const long textWidth =
        Send(editor, QsciScintilla::SCI_TEXTWIDTH, static_cast<unsigned long>(QsciScintilla::STYLE_LINENUMBER), widest.c_str());
    // A text of 14 pixels gives 20, which is raised to the minimum of 21; one of 28 pixels gives
    // 34.
    long width = textWidth + kLineNumberPadding;
    if (width < kLineNumberMinWidth)
        width = kLineNumberMinWidth;
    // Setting the width only when it differs spares the editor a new layout on calls that change
    // nothing.
    if (Send(editor, QsciScintilla::SCI_GETMARGINWIDTHN, kLineNumberMargin) != width)
        Send(editor, QsciScintilla::SCI_SETMARGINWIDTHN, kLineNumberMargin, width);
}

int GutterWidth(QsciScintilla* editor)
{
    long total = 0;
    for (int margin = 0; margin < kMarginCount; ++margin)
        total += Send(editor, QsciScintilla::SCI_GETMARGINWIDTHN, static_cast<unsigned long>(margin));
    return static_cast<int>(total);
}

} // namespace Ui
