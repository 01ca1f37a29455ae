#include "tools/ViewGallery/SampleMeetingStore.h"

namespace korvel::gallery {

namespace {

MeetingRecord sampleMeeting(const char* title, ReferenceDate start, double duration, MeetingStatus status, bool audio)
{
    MeetingRecord record;
    record.event.title = QString::fromUtf8(title);
    record.startedAt = start;
    record.duration = duration;
    record.status = status;
    if (audio)
        record.microphoneFile = kMeetingMicrophoneFileName;
    if (status == MeetingStatus::ready)
        record.summary = MeetingSummary{};
    return record;
}

} // namespace

SampleMeetingStore::SampleMeetingStore(const QString& kind, ReferenceDate now, QObject* parent) : MeetingStore(parent)
{
    using Kind = MeetingSpeakerModelState::Kind;
    const auto ago = [&](double hours) { return now.addingSeconds(-hours * 3600); };
    if (kind == QLatin1String("library") || kind == QLatin1String("offer")) {
        m_records = {
            sampleMeeting("Weekly design sync", ago(0.3), 1102, MeetingStatus::recording, true),
            sampleMeeting("Customer call with Northwind about the spring rollout and the pricing questions", ago(3),
                          2735, MeetingStatus::summarizing, true),
            sampleMeeting("1:1 Ana", ago(26), 1804, MeetingStatus::ready, true),
            sampleMeeting("Planning", ago(50), 3723, MeetingStatus::ready, false),
            sampleMeeting("Meeting", ago(75), 65, MeetingStatus::interrupted, true),
            sampleMeeting("Interview: backend engineer", ago(100), 2400, MeetingStatus::failed, true),
        };
        m_active = m_records.front().id;
        m_elapsed = 1102;
    }
    if (kind == QLatin1String("offer")) {
        m_records.front().status = MeetingStatus::recorded;
        m_active = std::nullopt;
        m_offer = MeetingDetectedCall{QStringLiteral("Jitsi Meet"), QStringLiteral("org.jitsi.jitsi-meet"), ago(0.01)};
        m_error = QStringLiteral("Finish your voice recording before starting a meeting.");
    }
    if (kind == QLatin1String("strip")) {
        m_records = {sampleMeeting("Weekly design sync", ago(0.3), 1102, MeetingStatus::recording, true)};
        m_active = m_records.front().id;
        m_elapsed = 3723;
        m_offer = MeetingDetectedCall{QStringLiteral("Zoom"), QStringLiteral("us.zoom.xos"), ago(0.4)};
        m_countdown = MeetingAutoStopCountdown{MeetingStopReason::callEnded(QStringLiteral("Zoom")), ago(0.001), now.addingSeconds(15),
                                               std::nullopt};
        m_marked = MeetingBookmark{QUuid::createUuid(), 65};
    }
    if (kind == QLatin1String("paused")) {
        m_records = {sampleMeeting("Weekly design sync", ago(0.3), 1102, MeetingStatus::recording, true)};
        m_active = m_records.front().id;
        m_elapsed = 754;
        m_paused = true;
    }
    if (kind == QLatin1String("empty") || kind == QLatin1String("notInstalled"))
        m_modelState = {Kind::notInstalled, {}};
    if (kind == QLatin1String("downloading")) {
        m_modelState = {Kind::downloading, {}};
        m_downloadText = QStringLiteral("Downloading speaker model");
        m_progress = 0.42;
    }
    if (kind == QLatin1String("downloadingUnknown"))
        m_modelState = {Kind::downloading, {}};
    if (kind == QLatin1String("failed"))
        m_modelState = MeetingSpeakerModelState::failed(QStringLiteral("The speaker model could not be downloaded. Check the network connection and try again."));
    if (kind == QLatin1String("ready") || kind == QLatin1String("downloading") || kind == QLatin1String("failed"))
        m_reason = QStringLiteral("Meeting notes need the local language model, which is not running on this computer.");
}

} // namespace korvel::gallery
