#pragma once
// Walking a text by user-perceived characters without copying them.

#include <QStringView>
#include <QTextBoundaryFinder>

namespace korvel::MeetingTranscriptText {

// Calls `visit(character, offset)` for each character of `text`, in order; stops early
// when `visit` returns false.
template <typename Visit>
void forEachCharacter(QStringView text, Visit&& visit)
{
    if (text.isEmpty())
        return;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary()) {
        if (!visit(text.mid(start, end - start), start))
            return;
        start = end;
    }
}

} // namespace korvel::MeetingTranscriptText
