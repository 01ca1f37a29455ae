#pragma once
// The rules and texts of a calendar event's meetings card and of its per-event recording
// choice: which block the card shows, the record button, the expanded record, and the
// choice's label, explanation and menu. Pure functions; the card's models feed them.

#include "Meetings/Model/MeetingEventContext.h"
#include "Meetings/Model/MeetingRecord.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace korvel {

// --- Event card ----------------------------------------------------------------------------

// The card's main block: the recording strip, the introduction (with the brief) or the list.
enum class MeetingCardBlock { recording, introduction, records };
// "recording", "introduction", "records".
QString meetingCardBlockName(MeetingCardBlock block);
MeetingCardBlock meetingCardBlock(bool hasCurrent, bool hasRecords);

// The event's record that is being recorded; nullopt when nothing records or the recording
// belongs to another event or to none.
std::optional<QUuid> meetingCardCurrent(const QList<QUuid>& eventRecordIDs, const std::optional<QUuid>& activeMeetingID);

// The event qualifies for automatic recording: it has a meeting link or at least one attendee.
bool meetingIsDefaultEligible(bool canJoinMeeting, const MeetingEventContext& event);

struct MeetingRecordButtonInputs {
    bool isRecording = false; // any meeting
    bool isStarting = false;
    bool isStopping = false;
    bool isLoading = false;
};
bool meetingRecordButtonEnabled(const MeetingRecordButtonInputs& inputs);
// "Starting…", else "Record again" (compact) or "Record meeting".
QString meetingRecordButtonTitle(bool isStarting, bool compact);
// The line under the button: recording is announced, or another meeting is recording.
QString meetingRecordButtonHint(bool isRecording);

// Which record of the card is expanded. Only three things change it: a row's open action,
// the end of a recording of this event (its record opens), and the expanded record leaving
// the event's records. Changes before the card was shown set the baseline only.
class MeetingEventSelection {
public:
    const std::optional<QUuid>& selectedID() const { return m_selectedID; }
    // Closes the expanded record, else opens this one.
    void open(const QUuid& id);
    // The card is shown: what it sees now is the baseline of the two observers.
    void appeared(const std::optional<QUuid>& activeMeetingID, const QList<QUuid>& eventRecordIDs);
    // A recording that ended opens its record when it is one of the event's.
    void activeMeetingChanged(const std::optional<QUuid>& activeMeetingID, const QList<QUuid>& eventRecordIDs);
    // A selection that left the event's records is dropped.
    void recordIDsChanged(const QList<QUuid>& eventRecordIDs);

private:
    std::optional<QUuid> m_selectedID;
    std::optional<QUuid> m_lastActive;
    QList<QUuid> m_lastIDs;
    bool m_shown = false;
};

// --- Recording choice ----------------------------------------------------------------------

struct MeetingRecordingChoiceTexts {
    QString choice;           // the menu's label: "Settings · On", "Settings · Off", "On", "Off"
    QString explanation;      // the sentence under the row
    QString useSettingsTitle; // the first menu entry: "Use Settings (On)" or "Use Settings (Off)"
    bool operator==(const MeetingRecordingChoiceTexts&) const = default;
};

// The settings default is automatic recording on an eligible event; an override decides alone.
MeetingRecordingChoiceTexts meetingRecordingChoice(std::optional<bool> override, bool automaticallyRecordMeetings,
                                                   bool isDefaultEligible);
// "Record at start time".
QString meetingRecordingChoiceTitle();
// "Record at this meeting’s scheduled time", the menu's accessible name.
QString meetingRecordingChoiceAccessibleName();
// "On for this meeting", "Off for this meeting".
QString meetingRecordingChoiceOnTitle();
QString meetingRecordingChoiceOffTitle();

} // namespace korvel
