#pragma once
// What the meeting store drives besides the repository, each behind a small interface so
// tests pass fakes: the two-track capture, the analysis availability and the live
// transcript.

#include "Core/Outcome.h"
#include "Core/SerialWorker.h"
#include "Meetings/Analysis/MeetingAnalysisAvailability.h"
#include "Meetings/Capture/MeetingAudioCaptureStatus.h"
#include "Meetings/Capture/MeetingCapturedAudio.h"
#include "Meetings/LiveTranscript/MeetingLiveTranscript.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace korvel {

class MeetingAnalyzer;
class MeetingAudioCapture;

// The capture as MeetingAudioCapture offers it; every completion runs on `context`'s thread
// and is dropped when `context` is gone.
class MeetingCaptureControl {
public:
    template <typename T>
    using Completion = std::function<void(Outcome<T>)>;
    virtual ~MeetingCaptureControl() = default;
    virtual void start(const QString& directory, QObject* context, Completion<void> completion) = 0;
    virtual void pause(QObject* context, Completion<void> completion) = 0;
    virtual void resume(QObject* context, Completion<void> completion) = 0;
    virtual void stop(QObject* context, Completion<MeetingCapturedAudio> completion) = 0;
    virtual void cancel(QObject* context, Completion<void> completion) = 0;
    virtual void status(QObject* context, Completion<MeetingAudioCaptureStatus> completion) = 0;
};

// The real capture; `owner` keeps whatever the capture's backends need alive.
class MeetingAudioCaptureControl final : public MeetingCaptureControl {
public:
    MeetingAudioCaptureControl(MeetingAudioCapture& capture, std::shared_ptr<void> owner = {});
    void start(const QString& directory, QObject* context, Completion<void> completion) override;
    void pause(QObject* context, Completion<void> completion) override;
    void resume(QObject* context, Completion<void> completion) override;
    void stop(QObject* context, Completion<MeetingCapturedAudio> completion) override;
    void cancel(QObject* context, Completion<void> completion) override;
    void status(QObject* context, Completion<MeetingAudioCaptureStatus> completion) override;

private:
    std::shared_ptr<void> m_owner;
    MeetingAudioCapture& m_capture;
};

// What the analysis can do for a language; never fails.
class MeetingAvailabilitySource {
public:
    virtual ~MeetingAvailabilitySource() = default;
    virtual void availability(const QString& localeIdentifier, QObject* context,
                              std::function<void(MeetingAnalysisAvailability)> completion) = 0;
};

// The analyzer's availability, waited for on a worker of its own.
class MeetingAnalyzerAvailability final : public MeetingAvailabilitySource {
public:
    explicit MeetingAnalyzerAvailability(std::shared_ptr<MeetingAnalyzer> analyzer);
    ~MeetingAnalyzerAvailability() override;
    void availability(const QString& localeIdentifier, QObject* context,
                      std::function<void(MeetingAnalysisAvailability)> completion) override;

private:
    std::shared_ptr<MeetingAnalyzer> m_analyzer;
    SerialWorker m_worker{QStringLiteral("meeting-availability")};
};

// No live transcript: every call does nothing.
class MeetingLiveTranscriptPlaceholder final : public MeetingLiveTranscript {
public:
    void start(const QString&, const QStringList&) override {}
    void setPaused(bool) override {}
    void stop() override {}
    void whenCleanedUp(std::function<void()> done) override { done(); }
};

} // namespace korvel
