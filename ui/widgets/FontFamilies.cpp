#include "ui/widgets/FontFamilies.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>

namespace Ui {
namespace {

bool ShowsFixedPitch(const QString& family)
{
    return QFontInfo(QFont(family)).fixedPitch();
}

// The system's own fixed font as it is shown; where that is no fixed-pitch
// font after all (a fontconfig whose "monospace" names a font of varying
// widths), the first installed family that is, one with Cyrillic letters
// first. Without any such family, the system's choice stands.
QString FixedPitchFamily()
{
    const QString system = QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family();
    if (ShowsFixedPitch(system))
        return system;
    const QStringList installed = QFontDatabase::families();
    for (const bool cyrillicOnly : {true, false}) {
        for (const QString& family : installed) {
            if (QFontDatabase::isPrivateFamily(family) ||
                (cyrillicOnly && !QFontDatabase::writingSystems(family).contains(QFontDatabase::Cyrillic)))
                continue;
            if (QFontDatabase::isFixedPitch(family) && ShowsFixedPitch(family))
                return family;
        }
    }
    return system;
}

QStringList Resolve(const QStringList& wanted, QFont::StyleHint hint)
{
    const QStringList installed = QFontDatabase::families();
    QStringList kept;
    for (const QString& family : wanted)
        if (installed.contains(family, Qt::CaseInsensitive))
            kept << family;
    if (!kept.isEmpty() || wanted.isEmpty())
        return kept;
    // A typewriter font must keep its columns: the system is asked for its
    // fixed font, not for a substitute of the name, which may have varying
    // widths.
    if (hint == QFont::TypeWriter)
        return {FixedPitchFamily()};
    QFont probe(wanted.first());
    probe.setStyleHint(hint);
    return {QFontInfo(probe).family()};
}

} // namespace

QStringList InstalledFamilies(const QStringList& wanted, QFont::StyleHint hint)
{
    static QHash<QString, QStringList> known;
    const QString key = wanted.join(QLatin1Char('\n')) + QLatin1Char('\n') + QString::number(hint);
    const auto found = known.constFind(key);
    if (found != known.constEnd())
        return *found;
    return *known.insert(key, Resolve(wanted, hint));
}

} // namespace Ui
