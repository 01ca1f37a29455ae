#pragma once
// The live transcript's state as the user sees it; `unavailable` carries its sentence.

#include <QString>

namespace korvel {

struct MeetingLiveTranscriptStatus {
    enum class Kind { unavailable, off, waitingForSpeech, starting, live, paused };

    Kind kind = Kind::off;
    QString message; // only for `unavailable`

    static MeetingLiveTranscriptStatus unavailable(QString message) { return {Kind::unavailable, std::move(message)}; }
    static MeetingLiveTranscriptStatus off() { return {Kind::off, {}}; }
    static MeetingLiveTranscriptStatus waitingForSpeech() { return {Kind::waitingForSpeech, {}}; }
    static MeetingLiveTranscriptStatus starting() { return {Kind::starting, {}}; }
    static MeetingLiveTranscriptStatus live() { return {Kind::live, {}}; }
    static MeetingLiveTranscriptStatus paused() { return {Kind::paused, {}}; }

    // No speech module serves the meeting's language.
    static QString unsupportedLanguageMessage();
    // Every other failure.
    static QString unavailableMessage();

    bool operator==(const MeetingLiveTranscriptStatus&) const = default;
};

} // namespace korvel
