#pragma once
// How people promise, ask, agree, decide and brush a task aside in a transcript's language,
// and the small language-dependent texts of the notes. One value per notes run; the
// patterns behind it are compiled once per language and shared.

#include <QRegularExpression>
#include <QSet>
#include <QString>

#include <memory>

namespace korvel {

// A text as every notes pattern is matched against it: case, diacritics and width folded,
// "’" read as "'".
QString meetingMatchingKey(const QString& text);

// One compiled notes pattern. Patterns are lower case and searched anywhere in the key.
class MeetingTextPattern {
public:
    explicit MeetingTextPattern(QString source);

    const QString& source() const { return m_source; }
    // Whether the pattern is found in `text` once it is folded to its matching key.
    bool matches(const QString& text) const;
    // Whether the pattern is found in a text already folded with meetingMatchingKey.
    bool matchesKey(const QString& key) const;

private:
    QString m_source;
    QRegularExpression m_expression;
};

class MeetingCommitmentLanguage {
public:
    enum class Phrase { markedMoments, notes };

    // Patterns for the language of `localeIdentifier` ("de_DE", "en-GB", ""): English always,
    // plus the language's own lists where there are any.
    explicit MeetingCommitmentLanguage(const QString& localeIdentifier);

    // First-person promises.
    const MeetingTextPattern& commitment() const;
    // Anchored: a reply that begins by saying yes.
    const MeetingTextPattern& acceptance() const;
    // Asking someone to do something.
    const MeetingTextPattern& request() const;
    // Future tense or a verb of doing; nullptr for languages without a list.
    const MeetingTextPattern* future() const;
    // Words that mark a decision.
    const MeetingTextPattern& decision() const;
    // Talk about the meeting itself, or a hedge, that sounds like a promise.
    const MeetingTextPattern& dismissal() const;
    // The lower-cased first piece of the identifier; empty when there is none.
    const QString& code() const { return m_code; }

    // The reply begins with a yes ("Sure, I'll send it", "okay."; not "surely not").
    bool acknowledges(const QString& text) const;
    // The text says something will be done; always true for a language without `future`.
    bool promises(const QString& text) const;
    // The text points back to something already named ("send it", "do that now"); English only.
    bool pointsBack(const QString& text) const;

    // The 104 words that content words leave out.
    static const QSet<QString>& stopwords();
    // The English name of the language, for prompts ("German", "Simplified Chinese").
    static QString name(const QString& localeIdentifier);
    // A heading in the language, English where there is no translation.
    static QString localized(Phrase phrase, const QString& localeIdentifier);
    // `text` inside the language's quotation marks.
    static QString quoted(const QString& text, const QString& localeIdentifier);

    struct Patterns;

private:
    std::shared_ptr<const Patterns> m_patterns;
    QString m_code;
};

} // namespace korvel
