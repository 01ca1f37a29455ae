#pragma once
// The words of transcript text as every comparison sees them.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace korvel::MeetingTranscriptText {

// The folded words of `text` (case, diacritics and width folded, "’" read as "'"):
// runs of letters, numbers and apostrophes, trimmed of apostrophes, in text order.
// Every word comparison goes through this.
QStringList tokens(const QString& text);

// The words of tokens() as views into `folded`, the folded text they are cut from.
struct TokenViews {
    QString folded;
    std::vector<QStringView> words;
};
TokenViews tokenViews(const QString& text);

} // namespace korvel::MeetingTranscriptText
