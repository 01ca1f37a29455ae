#pragma once
// The words of transcript text as every comparison sees them.

#include <QString>
#include <QStringList>

namespace korvel::MeetingTranscriptText {

// The folded words of `text` (case, diacritics and width folded, "’" read as "'"):
// runs of letters, numbers and apostrophes, trimmed of apostrophes, in text order.
// Every word comparison goes through this.
QStringList tokens(const QString& text);

} // namespace korvel::MeetingTranscriptText
