#pragma once
// Guessing the natural language a text is written in.

#include <QString>

namespace korvel {

struct LanguageGuess {
    QString language;        // lower-case ISO 639-1 code ("en", "de", "zh"); empty when none
    int percent = 0;         // share of the text's letters in that language, 0 to 100
    bool isReliable = false; // the identifier trusts the guess

    bool operator==(const LanguageGuess&) const = default;
};

class LanguageIdentifier {
public:
    virtual ~LanguageIdentifier() = default;
    // The most likely language of `text`; an empty language when none stands out.
    // Pure and safe to call from any thread.
    virtual LanguageGuess identify(const QString& text) const = 0;
};

} // namespace korvel
