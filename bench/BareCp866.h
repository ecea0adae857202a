#pragma once
// CP866 bytes as text the shortest way an editor without Zevra's own
// converter would take: a 256-entry table (made once through iconv, byte by
// byte) decodes the file straight into one UTF-16 text, which the editor
// then converts once more, to its own UTF-8. The anchor of the
// whole-program measurements.

#include <QByteArray>
#include <QString>

#include <array>

#include <iconv.h>

inline const std::array<char16_t, 256>& Cp866Table()
{
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> t{};
        iconv_t cd = iconv_open("UTF-16LE", "CP866");
        for (int b = 0; b < 256; ++b) {
            char in = static_cast<char>(b);
            unsigned char out[4] = {};
            char* inPtr = &in;
            char* outPtr = reinterpret_cast<char*>(out);
            std::size_t inLeft = 1, outLeft = sizeof out;
            iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
            t[static_cast<std::size_t>(b)] = static_cast<char16_t>(out[0] | (out[1] << 8));
        }
        iconv_close(cd);
        return t;
    }();
    return table;
}

inline QString TextFromCp866(const QByteArray& bytes)
{
    const std::array<char16_t, 256>& table = Cp866Table();
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.constData());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = table[in[i]];
    return text;
}
