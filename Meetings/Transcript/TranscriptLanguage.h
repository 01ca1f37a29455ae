#pragma once
// Per-language word lists that drive transcript clean-up.

#include <QLocale>
#include <QSet>
#include <QString>

#include <optional>
#include <unordered_map>

namespace korvel::MeetingTranscriptText {

struct Language {
    QSet<QString> fillers;        // removed wherever they occur
    QSet<QString> keepRepeated;   // immediate repetition stays ("very very")
    QSet<QString> guardedFillers; // removed only at a sentence start or before a comma or ellipsis
    QSet<QString> functionWords;  // a doubled one is always collapsed
    bool reduplicating = false;   // a repeated content word is grammatical; never collapsed
    std::optional<QLocale> locale; // case-mapping locale (Turkish only); none means locale-independent
    bool unspaced = false;        // no spaces between words (Japanese, Chinese)

    // Rule set of a lower-case language code; unknown codes get the fallback set.
    explicit Language(const QString& code);

    // Rule sets by language code, built once; the empty key holds the fallback set.
    static const std::unordered_map<QString, Language>& all();
    // The entry for `code`, or the fallback entry.
    static const Language& forCode(const QString& code);
};

} // namespace korvel::MeetingTranscriptText
