#include "Core/Text/DrawnText.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace korvel {

namespace {
// How far past the cut the boundary finder looks: enough for what may join the character
// before it (marks, joiners, emoji modifiers).
constexpr qsizetype kBoundaryLookahead = 64;
} // namespace

QString drawnText(const QString& text, qsizetype length)
{
    if (text.size() <= length)
        return text;
    length = std::max<qsizetype>(length, 0);
    const QStringView window = QStringView(text).left(length + kBoundaryLookahead);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, window.data(), window.size());
    finder.setPosition(length);
    qsizetype end = finder.isAtBoundary() ? length : finder.toPreviousBoundary();
    if (end <= 0) {
        // One character longer than the cut: at least never split a surrogate pair.
        end = length;
        if (end > 0 && text.at(end - 1).isHighSurrogate())
            --end;
    }
    return text.left(end) + QChar(0x2026);
}

QStringList drawnTexts(const QStringList& texts)
{
    QStringList out = texts; // shared until a text is cut
    for (qsizetype i = 0; i < texts.size(); ++i)
        if (texts[i].size() > kDrawnTextLength)
            out[i] = drawnText(texts[i]);
    return out;
}

} // namespace korvel
