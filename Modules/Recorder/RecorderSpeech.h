#pragma once
// What the voice recorder transcribes with.

#include <QString>

#include <memory>

namespace korvel {

class SpeechFramework;

// The speech framework (none leaves every language unavailable) and the user's locale, which
// the language "auto" stands for.
struct RecorderSpeech {
    std::shared_ptr<SpeechFramework> framework;
    QString currentLocale;
};

} // namespace korvel
