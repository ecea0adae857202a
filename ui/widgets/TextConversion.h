#pragma once
// The boundary between the core's UTF-8 strings and Qt's strings: every
// conversion between the two goes through these.

#include <QByteArray>
#include <QString>

#include <string>
#include <string_view>

namespace Ui {

inline QString ToQString(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

inline std::string ToUtf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

// The UTF-8 bytes of a text for a call that takes a buffer (the editor's
// messages), NUL-terminated.
inline QByteArray Utf8Bytes(const QString& text)
{
    return text.toUtf8();
}

} // namespace Ui
