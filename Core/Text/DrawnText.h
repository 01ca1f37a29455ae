#pragma once
// The text as a view draws it. Laying out a text costs time and memory in proportion to its
// length, whatever part of it the view shows, so a value from outside (a file, a calendar, a
// server) reaches a text item cut to a length no view can show more of. Stored values stay
// whole; copies and exports use them.

#include <QString>
#include <QStringList>

namespace korvel {

// UTF-16 units of a text a view is given at most, the ellipsis that marks a cut aside.
inline constexpr qsizetype kDrawnTextLength = 4000;

// `text` itself when it is at most `length` long; else its beginning up to the last character
// boundary within that length, followed by "…". Never looks further into `text` than a
// little beyond the cut.
QString drawnText(const QString& text, qsizetype length = kDrawnTextLength);
// drawnText of each.
QStringList drawnTexts(const QStringList& texts);

} // namespace korvel
