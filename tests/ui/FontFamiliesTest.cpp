// Font requests name only installed families, and show the same font as the
// designed list of families would where its first family is installed.

#include "ui/widgets/FontFamilies.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

namespace {

// QFontInfo reports the family that the system really matched, whereas QFont would just repeat the
// request.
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
    // Two families this system has (Linux and Wine have different ones).
    const QStringList installed = QFontDatabase::families();
    // Stops the test here, as at(1) below needs a second family.
    ASSERT_GE(installed.size(), 2);
    const QString a = installed.at(0);
    const QString b = installed.at(1);
    const QString missing = QStringLiteral("No Such Family Zevra");
    const struct {
        QStringList wanted;
        QStringList kept;
    } cases[] = {
        {{a, b}, {a, b}},
        {{missing, b, a}, {b, a}},
        {{a, missing}, {a}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Ui::InstalledFamilies(c.wanted), c.kept) << c.wanted.join(',').toStdString();
        // With the missing family first, the system may pick a substitute for it instead of going
        // on to b, so the two requests need not show the same font. Lists that begin with an
        // installed family must agree.
        if (c.wanted.first() != missing)
            EXPECT_EQ(Shown(Ui::InstalledFamilies(c.wanted)), Shown(c.wanted)) << c.wanted.join(',').toStdString();
    }
}

TEST(FontFamiliesTest, NoneInstalledGivesTheFontTheSystemShowsForTheFirst)
{
    const QStringList wanted = {QStringLiteral("No Such Family Zevra"), QStringLiteral("Nor This One Zevra")};
    const QStringList kept = Ui::InstalledFamilies(wanted);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(QFontDatabase::families().contains(kept.first())) << kept.first().toStdString();
    EXPECT_EQ(Shown(kept), Shown(wanted.mid(0, 1)));
}

// The editor's columns: with none of its families installed it still gets a
// fixed-pitch font whenever the system has one, whatever the system would
// show for the missing name (a fontconfig may answer with a font of varying
// widths).
TEST(FontFamiliesTest, NoneInstalledGivesATypewriterFontAFixedPitchOne)
{
    const QStringList kept =
        Ui::InstalledFamilies({QStringLiteral("No Such Family Zevra"), QStringLiteral("Nor This One Zevra")}, QFont::TypeWriter);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(QFontDatabase::families().contains(kept.first())) << kept.first().toStdString();
    bool systemHasOne = false;
    for (const QString& family : QFontDatabase::families())
        systemHasOne = systemHasOne || (QFontDatabase::isFixedPitch(family) && QFontInfo(QFont(family)).fixedPitch());
    if (systemHasOne)
        EXPECT_TRUE(QFontInfo(QFont(kept.first())).fixedPitch()) << kept.first().toStdString();
    EXPECT_EQ(Ui::InstalledFamilies({QStringLiteral("No Such Family Zevra")}, QFont::TypeWriter), kept);
}

} // namespace
