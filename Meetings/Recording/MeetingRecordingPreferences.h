#pragma once
// When meetings are recorded without a click: automatic recording of calendar meetings,
// offers to record detected calls, stopping when the call ends, and per-occurrence
// overrides. Persisted in the user defaults; main thread only.

#include "Core/UserDefaults.h"
#include "Meetings/Model/MeetingEventContext.h"

#include <QList>
#include <QObject>

#include <optional>

namespace korvel {

inline constexpr char kMeetingAutomaticallyRecordKey[] = "meetingAutomaticallyRecordJoinedMeetings";
inline constexpr char kMeetingOffersToRecordCallsKey[] = "meetingOffersToRecordCalls";
inline constexpr char kMeetingStopsWhenCallEndsKey[] = "meetingStopsWhenCallEnds";
inline constexpr char kMeetingRecordingOverridesKey[] = "meetingRecordingOverrides";

class MeetingRecordingPreferences final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool automaticallyRecordMeetings READ automaticallyRecordMeetings WRITE setAutomaticallyRecordMeetings
                   NOTIFY automaticallyRecordMeetingsChanged)
    Q_PROPERTY(bool offersToRecordCalls READ offersToRecordCalls WRITE setOffersToRecordCalls
                   NOTIFY offersToRecordCallsChanged)
    Q_PROPERTY(bool stopsWhenCallEnds READ stopsWhenCallEnds WRITE setStopsWhenCallEnds NOTIFY stopsWhenCallEndsChanged)
public:
    // Loads the settings. Overrides that cannot be read switch automatic recording off and
    // both keys are rewritten at once; nothing else is written here.
    explicit MeetingRecordingPreferences(UserDefaults& defaults, QObject* parent = nullptr);

    bool automaticallyRecordMeetings() const { return m_automaticallyRecord; }
    bool offersToRecordCalls() const { return m_offersToRecordCalls; }
    bool stopsWhenCallEnds() const { return m_stopsWhenCallEnds; }
    // Every assignment, also of the current value, notifies and writes.
    void setAutomaticallyRecordMeetings(bool value);
    void setOffersToRecordCalls(bool value);
    void setStopsWhenCallEnds(bool value);

    // The newest override for the event's occurrence; nullopt when there is none.
    std::optional<bool> override(const MeetingEventContext& event) const;
    // Sets (true or false) or removes (nullopt) the override of the event's occurrence; an
    // event without an occurrence start or without any identifier is left alone.
    void setOverride(std::optional<bool> value, const MeetingEventContext& event);

    // The defaults store the settings live in.
    UserDefaults& userDefaults() const { return m_defaults; }

    // Automatic recording is on, or some occurrence is to be recorded.
    bool hasAutomaticRecordingConsent() const;

signals:
    void automaticallyRecordMeetingsChanged();
    void offersToRecordCallsChanged();
    void stopsWhenCallEndsChanged();
    void overridesChanged();

private:
    struct EventOverride {
        std::optional<QString> calendarItemIdentifier;
        std::optional<QString> externalIdentifier;
        std::optional<QString> calendarIdentifier;
        ReferenceDate occurrenceStart;
        bool value = false;

        MeetingEventContext context() const;
    };

    static std::optional<QList<EventOverride>> decodeOverrides(const QByteArray& data);
    void persistOverrides();

    UserDefaults& m_defaults;
    bool m_automaticallyRecord = false;
    bool m_offersToRecordCalls = true;
    bool m_stopsWhenCallEnds = true;
    QList<EventOverride> m_overrides; // oldest first
};

} // namespace korvel
