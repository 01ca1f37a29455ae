#pragma once
// The live transcript of the running recording, as the meeting store drives it.

#include "Meetings/LiveTranscript/MeetingLiveLine.h"
#include "Meetings/LiveTranscript/MeetingLiveTranscriptStatus.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace korvel {

class MeetingLiveTranscript {
public:
    using Publish = std::function<void(const QList<MeetingLiveLine>& lines, const MeetingLiveTranscriptStatus& status)>;
    virtual ~MeetingLiveTranscript() = default;
    // Begins transcribing the capture's audio in the locale, helped by the terms.
    virtual void start(const QString& localeIdentifier, const QStringList& terms) = 0;
    virtual void setPaused(bool paused) = 0;
    // Ends the session at once; its release continues in the background.
    virtual void stop() = 0;
    // Calls `done` once everything the last session held is released.
    virtual void whenCleanedUp(std::function<void()> done) = 0;
};

} // namespace korvel
