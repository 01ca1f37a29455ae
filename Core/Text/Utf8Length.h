#pragma once
// The UTF-8 size of text held as UTF-16, counted without converting it.

#include <QStringView>

namespace korvel {

// Bytes `text` takes in UTF-8; an unpaired surrogate counts as the 3 bytes of its replacement.
inline qsizetype utf8Length(QStringView text)
{
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (unit < 0x80) {
            bytes += 1;
        } else if (unit < 0x800) {
            bytes += 2;
        } else if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            bytes += 4;
            ++i;
        } else {
            bytes += 3;
        }
    }
    return bytes;
}

} // namespace korvel
