#include "ui/widgets/Icons.h"

#include <QFile>

namespace Ui {

QIcon ZevraIcon(const QString& name)
{
    QIcon icon;
    for (const int size : {16, 20, 25, 32, 40, 50, 64, 256}) {
        const QString path = QStringLiteral(":/icons/%1-%2.png").arg(name).arg(size);
        if (QFile::exists(path))
            icon.addFile(path, QSize(size, size));
    }
    return icon;
}

} // namespace Ui
