#pragma once
// Small text operations the notes stages share: content words, the sentences of a line,
// the imperative form of a task and the test for names or numbers a context lacks.

#include "Meetings/Notes/MeetingNotesLine.h"

#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QString>

namespace korvel::MeetingNotesPipeline {

// One or more white-space characters.
const QRegularExpression& whiteSpaceRun();
// `text` split at white space, without empty parts.
QStringList words(const QString& text);
// The distinct tokens of `text`, as the transcript tokenizer finds them.
QSet<QString> tokenSet(const QString& text);

// The words of `text` that carry content: tokens of at least 3 characters that are no
// stopword, a final "s" dropped from tokens of 5 or more characters ("reports" → "report").
QSet<QString> contentTokens(const QString& text);

struct Sentence {
    QString text;
    IndexRange tokens; // positions in the line's tokens

    bool operator==(const Sentence&) const = default;
};

// The line's sentences with their token positions; the whole line as one sentence when the
// sentences' tokens do not add up to the line's. A line without tokens has none.
QList<Sentence> sentences(const Line& line);

// The task without an opening first-person future ("I'll send the slides." → "Send the
// slides"); unchanged when there is none or only one word would remain.
QString imperative(const QString& task);

// `text` when it has at most `count` characters, else "…" and its last `count` characters.
QString endingOf(const QString& text, qsizetype count);
// `text` when it has at most `count` characters, else its first `count` characters and "…".
QString beginningOf(const QString& text, qsizetype count);

// `text` inside plain double quotation marks.
inline QString inQuotes(const QString& text) { return u'"' + text + u'"'; }

// Whether `text` holds a number or a capitalised word (other than its first word and "I")
// whose tokens `context` never mentions.
bool introducesDetails(const QString& text, const QString& context);

} // namespace korvel::MeetingNotesPipeline
