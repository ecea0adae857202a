#pragma once
// CP866 bytes as UTF-8 through iconv, as an editor without Zevra's own
// converter would read them: the anchors of the whole-program measurements.

#include <QByteArray>

#include <iconv.h>

inline QByteArray Utf8FromCp866ByIconv(const QByteArray& in)
{
    QByteArray out(in.size() * 3 + 16, '\0');
    iconv_t cd = iconv_open("UTF-8", "CP866");
    char* inPtr = const_cast<char*>(in.constData());
    std::size_t inLeft = static_cast<std::size_t>(in.size());
    char* outPtr = out.data();
    std::size_t outLeft = static_cast<std::size_t>(out.size());
    iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    out.resize(out.size() - static_cast<qsizetype>(outLeft));
    return out;
}
