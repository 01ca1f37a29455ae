#pragma once
// Words by Unicode's default word-break rules (root locale): runs of letters, numbers,
// kana or ideographs; spaces and punctuation between them are not words.

#include <QStringView>

#include <functional>

namespace korvel {

// Calls `visit(start, end)` with the UTF-16 offsets of each word of `text`, in order.
void forEachWord(QStringView text, const std::function<void(qsizetype start, qsizetype end)>& visit);

} // namespace korvel
