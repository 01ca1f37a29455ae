#pragma once
// Ordering of strings by Unicode scalar values, which UTF-16 order breaks only where a
// surrogate pair meets a unit from U+E000 to U+FFFF.

#include <QString>

#include <algorithm>

namespace korvel {

inline bool codePointLess(const QString& a, const QString& b)
{
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        char16_t x = a[i].unicode();
        char16_t y = b[i].unicode();
        if (x == y)
            continue;
        // Lift surrogates above the rest of the basic plane.
        auto rank = [](char16_t unit) { return unit >= 0xD800 ? char16_t(unit >= 0xE000 ? unit - 0x800 : unit + 0x2000) : unit; };
        return rank(x) < rank(y);
    }
    return a.size() < b.size();
}

} // namespace korvel
