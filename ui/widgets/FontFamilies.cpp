/*
 * Filters a list of wanted font families down to the installed ones and remembers each answer for
 * the life of the process, so the font database is searched once per request.
 */
#include "ui/widgets/FontFamilies.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>

namespace Ui {
namespace {

QStringList Resolve(const QStringList& wanted, QFont::StyleHint hint)
{
    const QStringList installed = QFontDatabase::families();
    QStringList kept;
    for (const QString& family : wanted)
        if (installed.contains(family, Qt::CaseInsensitive))
            kept << family;
    if (!kept.isEmpty() || wanted.isEmpty())
        return kept;
    // With nothing installed, Qt's font matching picks the substitute; the hint and fixed pitch
    // steer it towards a monospaced one for TypeWriter.
    QFont probe(wanted.first());
    probe.setStyleHint(hint);
    if (hint == QFont::TypeWriter)
        probe.setFixedPitch(true);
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
