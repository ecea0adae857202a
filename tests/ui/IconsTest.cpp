// The bundled pictures: every drawing is rendered at every size the windows
// ask for, every icon button and menu item carries one, and the menus draw
// them at their designed size.

#include "support/UiTestSupport.h"

#include "ui/widgets/Icons.h"

#include <QAction>
#include <QImage>
#include <QFrame>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolButton>

#include <utility>

namespace {

using TestSupport::WindowsFixture;

// Each name is the stem of a bundled file: the tests below open ":/icons/<name>-<px>.png". A
// picture that is not listed here is not covered by the size test, so a new one needs its name
// added.
const char* const kIconNames[] = {
    "zevra", "sample", "new", "open", "save", "saveas", "settings", "compile", "compile_bat", "run",
    "run_bat", "compile_run", "exit", "undo", "redo", "cut", "copy", "paste", "delete", "selectall",
    "snippet", "font_bigger", "font_smaller", "keywords", "export_html", "codepage", "about", "author",
    "stop_close",
};

TEST(Icons, EveryDrawingIsBundledAtEverySize)
{
    for (const char* name : kIconNames) {
        // An unknown name yields a null icon, whose size list is empty, so a misspelt entry fails
        // at all six sizes instead of slipping through.
        const QList<QSize> sizes = Ui::ZevraIcon(QString::fromLatin1(name)).availableSizes();
        // 20 and 25 are the sizes the menus and the toolbar ask for, and 40 and 50 are exactly
        // twice those.
        for (const int px : {16, 20, 25, 32, 40, 50})
            EXPECT_TRUE(sizes.contains(QSize(px, px))) << name << " at " << px << " px";
    }
    EXPECT_TRUE(Ui::ZevraIcon(QStringLiteral("zevra")).availableSizes().contains(QSize(256, 256)));
}

TEST(Icons, DrawTheRenderingOfTheSizeAskedForAndGreyWhenDisabled)
{
    // Decoded when drawn, or all at once on a thread of their own: the same pictures.
    for (const auto& [name, decoding] : {std::pair{"compile", Ui::IconDecoding::WhenDrawn},
                                         std::pair{"run", Ui::IconDecoding::AllAhead}}) {
        // The two decoding modes are tried on different pictures, so the second cannot profit from
        // pixmaps drawn for the first.
        const QIcon icon = Ui::ZevraIcon(QString::fromLatin1(name), decoding);
        for (const int px : {20, 25, 50}) {
            // QImage counts two images of different formats as unequal even when they look the
            // same, so both sides are brought to one format before the comparison.
            const QImage drawn = icon.pixmap(QSize(px, px)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            const QImage rendering = QImage(QStringLiteral(":/icons/%1-%2.png").arg(QString::fromLatin1(name)).arg(px))
                                         .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            EXPECT_EQ(drawn, rendering) << name << " at " << px << " px";
        }
    }
    const QIcon icon = Ui::ZevraIcon(QStringLiteral("compile"));
    const QImage disabled = icon.pixmap(QSize(25, 25), QIcon::Disabled).toImage();
    EXPECT_EQ(disabled.size(), QSize(25, 25));
    // The disabled picture has to keep its size but differ in its pixels from the normal one. The
    // exact shades are left open.
    EXPECT_NE(disabled.convertToFormat(QImage::Format_ARGB32_Premultiplied), icon.pixmap(QSize(25, 25)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied));
    EXPECT_TRUE(Ui::ZevraIcon(QStringLiteral("no-such-picture")).isNull());
}

class IconsWindowTest : public WindowsFixture {
protected:
    // The base fixture is set up first, then Start() runs, because every test of this class reads
    // Form1. No file has to be prepared beforehand, so the call can sit here and not in each test.
    void SetUp() override
    {
        WindowsFixture::SetUp();
        Start();
    }

    // The context menu is named explicitly, since the loop collects just the menus hanging from
    // the menu bar. Submenus are not followed.
    QList<QMenu*> Menus() const
    {
        QList<QMenu*> menus{Form1->PopupMenu1};
        for (QAction* top : Form1->MainMenu1->actions())
            if (top->menu())
                menus.append(top->menu());
        return menus;
    }
};

TEST_F(IconsWindowTest, TheMainWindowCarriesTheProgramIconInEverySize)
{
    const QIcon icon = Form1->windowIcon();
    // 48 is missing from the common size list above, so this is the place where that rendering of
    // the program icon is checked.
    for (const int px : {16, 32, 48, 256}) {
        const QImage drawn = icon.pixmap(QSize(px, px)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage rendering = QImage(QStringLiteral(":/icons/zevra-%1.png").arg(px)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(drawn, rendering) << px << " px";
    }
}

TEST_F(IconsWindowTest, ToolbarButtonsShowTheirPictureAt25Pixels)
{
    const QList<QToolButton*> buttons = Form1->Panel1->findChildren<QToolButton*>();
    // The fixed count stops the test if buttons are lost. With an empty list the loop below would
    // pass without checking anything.
    ASSERT_EQ(buttons.size(), 11);
    for (const QToolButton* button : buttons) {
        EXPECT_EQ(button->iconSize(), QSize(25, 25)) << button->objectName().toStdString();
        EXPECT_TRUE(button->icon().availableSizes().contains(QSize(25, 25))) << button->objectName().toStdString();
    }
}

TEST_F(IconsWindowTest, MenuItemsShowTheirPictureAt20Pixels)
{
    const QList<QMenu*> menus = Menus();
    ASSERT_EQ(menus.size(), 8); // the context menu, the editor's six menus and «Тесты»
    for (const QMenu* menu : menus) {
        // A menu takes its icon size from the style and not from the action. The menu itself is
        // passed along so that the style can answer for this very widget.
        EXPECT_EQ(menu->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, menu), 20)
            << menu->title().toStdString();
        for (const QAction* item : menu->actions()) {
            if (item->isSeparator())
                continue;
            // Having 20 among the available sizes means that the picture is drawn from its own
            // rendering and not scaled from another one.
            EXPECT_TRUE(item->icon().availableSizes().contains(QSize(20, 20))) << item->objectName().toStdString();
        }
    }
}

} // namespace
