#pragma once
// A configured recogniser for one language: it takes 16 kHz mono audio and gives its
// results through its channel. One feeder and one reader; either may be on any thread.

#include "Platform/Speech/SpeechResultChannel.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>

namespace korvel {

// The two kinds of recogniser a speech framework may offer; `transcriber` is preferred.
enum class SpeechModuleKind { transcriber, dictation };

// What the audio is: a finished file (final results only) or audio still being recorded
// (results shown while they form).
enum class SpeechPurpose { file, live };

// Whether a module's language data is on this computer.
enum class SpeechAssetStatus { unsupported, supported, downloading, installed };

// How a module is set up.
struct SpeechModuleConfiguration {
    SpeechModuleKind kind = SpeechModuleKind::transcriber;
    QString locale;
    SpeechPurpose purpose = SpeechPurpose::file;
    bool punctuation = false;
    bool volatileResults = false;      // report running hypotheses before they are final
    bool frequentFinalization = false; // finalise at every pause rather than at the end
    bool audioTimeRanges = false;      // give each run its time range
    bool operator==(const SpeechModuleConfiguration&) const = default;
};

// A float sample as the 16-bit sample a module takes: clamped, and silence when not finite.
inline std::int16_t speechSample(float value)
{
    return std::int16_t(std::lround((std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f) * 32767.0f));
}

class SpeechModule {
public:
    static constexpr int kSampleRate = 16000;

    virtual ~SpeechModule() = default;

    virtual const SpeechModuleConfiguration& configuration() const = 0;
    // Words that help with names; a recogniser may ignore them.
    virtual void setContextualStrings(const QStringList& strings) = 0;
    // Takes the next samples; may wait while the recogniser catches up.
    virtual void analyze(std::span<const std::int16_t> samples) = 0;
    // Ends the utterance in progress, so its words come as a final result; results go on.
    virtual void finalizeUtterance() = 0;
    // Recognises what is pending, makes it final and ends the results.
    virtual void finalizeAndFinish() = 0;
    // Drops what is pending and ends the results at once; safe from any thread, also
    // while `analyze` or `finalizeAndFinish` runs.
    virtual void cancelAndFinishNow() = 0;
    // The results, in the order they are heard.
    virtual std::shared_ptr<SpeechResultChannel> results() const = 0;
};

} // namespace korvel
