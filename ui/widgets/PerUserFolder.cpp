/*
 * Only composes the path, without creating the folder; the closing slash is added before the
 * conversion to native separators.
 */
#include "ui/widgets/PerUserFolder.h"

#include <QDir>
#include <QStandardPaths>

namespace Ui {

QString PerUserFolderPath()
{
#ifdef _WIN32
    const QString parent = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
#else
    const QString parent = QDir::homePath();
#endif
    return QDir::toNativeSeparators(QDir(parent).filePath(QStringLiteral("Zevra")) + QStringLiteral("/"));
}

} // namespace Ui
