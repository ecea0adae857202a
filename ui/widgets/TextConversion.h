#pragma once
// The boundary between the core's UTF-8 strings and Qt's strings.

#include <QString>

#include <string>

namespace Ui {

inline QString ToQString(const std::string& utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

inline std::string ToUtf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

} // namespace Ui
