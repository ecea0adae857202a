// Font requests name only installed families, and show the same font as the
// designed list of families would.

#include "ui/widgets/FontFamilies.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

namespace {

QString Shown(const QStringList& families, QFont::StyleHint hint = QFont::AnyStyle)
{
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(hint);
    if (hint == QFont::TypeWriter)
        font.setFixedPitch(true);
    return QFontInfo(font).family();
}

TEST(FontFamiliesTest, KeepsInstalledFamiliesInOrderAndShowsTheSameFont)
{
    ASSERT_TRUE(QFontDatabase::families().contains(QStringLiteral("DejaVu Sans")));
    ASSERT_TRUE(QFontDatabase::families().contains(QStringLiteral("Liberation Sans")));
    const struct {
        QStringList wanted;
        QStringList kept;
    } cases[] = {
        {{"Liberation Sans", "DejaVu Sans"}, {"Liberation Sans", "DejaVu Sans"}},
        {{"No Such Family Zevra", "DejaVu Sans", "Liberation Sans"}, {"DejaVu Sans", "Liberation Sans"}},
        {{"Liberation Sans", "No Such Family Zevra"}, {"Liberation Sans"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Ui::InstalledFamilies(c.wanted), c.kept) << c.wanted.join(',').toStdString();
        EXPECT_EQ(Shown(Ui::InstalledFamilies(c.wanted)), Shown(c.wanted)) << c.wanted.join(',').toStdString();
    }
}

TEST(FontFamiliesTest, NoneInstalledGivesTheFontTheSystemShowsForTheFirst)
{
    for (const QFont::StyleHint hint : {QFont::AnyStyle, QFont::TypeWriter}) {
        const QStringList wanted = {QStringLiteral("No Such Family Zevra"), QStringLiteral("Nor This One Zevra")};
        const QStringList kept = Ui::InstalledFamilies(wanted, hint);
        ASSERT_EQ(kept.size(), 1);
        EXPECT_TRUE(QFontDatabase::families().contains(kept.first())) << kept.first().toStdString();
        EXPECT_EQ(Shown(kept, hint), Shown(wanted.mid(0, 1), hint));
    }
    EXPECT_TRUE(QFontInfo(QFont(Ui::InstalledFamilies({QStringLiteral("No Such Family Zevra")}, QFont::TypeWriter).first()))
                    .fixedPitch());
}

} // namespace
