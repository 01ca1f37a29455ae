/*
 * Decides what an event's meetings card shows and how its recording choice reads. Apart from
 * MeetingEventSelection, the functions depend only on their arguments and the installed
 * translation. MeetingEventSelection keeps the expanded record and compares each report with the
 * last one, so it must see appeared() before it reacts to changes.
 */
#include "Meetings/Views/MeetingEventCardRules.h"

#include <QCoreApplication>

namespace korvel {

namespace {

// The context is the same for every text here. `comment` tells translators apart short texts such
// as "On" and is part of the lookup.
QString eventCardText(const char* text, const char* comment = nullptr)
{
    return QCoreApplication::translate("MeetingEventCard", text, comment);
}

} // namespace

QString meetingCardBlockName(MeetingCardBlock block)
{
    switch (block) {
    case MeetingCardBlock::recording:
        return QStringLiteral("recording");
    case MeetingCardBlock::introduction:
        return QStringLiteral("introduction");
    case MeetingCardBlock::records:
        // Leaves the switch for the shared return below. With no default case, a compiler can warn
        // when a new block is not handled.
        break;
    }
    return QStringLiteral("records");
}

// A running recording wins over the list, even though its own record is part of that list.
MeetingCardBlock meetingCardBlock(bool hasCurrent, bool hasRecords)
{
    if (hasCurrent)
        return MeetingCardBlock::recording;
    return hasRecords ? MeetingCardBlock::records : MeetingCardBlock::introduction;
}

std::optional<QUuid> meetingCardCurrent(const QList<QUuid>& eventRecordIDs, const std::optional<QUuid>& activeMeetingID)
{
    if (activeMeetingID && eventRecordIDs.contains(*activeMeetingID))
        return activeMeetingID;
    return std::nullopt;
}

bool meetingIsDefaultEligible(bool canJoinMeeting, const MeetingEventContext& event)
{
    return canJoinMeeting || !event.attendees.isEmpty();
}

bool meetingRecordButtonEnabled(const MeetingRecordButtonInputs& in)
{
    return !in.isRecording && !in.isStarting && !in.isStopping && !in.isLoading;
}

QString meetingRecordButtonTitle(bool isStarting, bool compact)
{
    if (isStarting)
        return eventCardText("Starting…");
    return compact ? eventCardText("Record again") : eventCardText("Record meeting");
}

QString meetingRecordButtonHint(bool isRecording)
{
    return isRecording ? eventCardText("Another meeting is recording.")
                       : eventCardText("Let everyone know you’re recording. Saved on this computer.");
}

// With A expanded, open(A) leaves nothing expanded and open(B) moves straight to B.
void MeetingEventSelection::open(const QUuid& id)
{
    m_selectedID = m_selectedID == id ? std::nullopt : std::optional<QUuid>(id);
}

// Leaves the selection alone. Taking the current state as the baseline keeps a recording that
// ended earlier from opening its record now.
void MeetingEventSelection::appeared(const std::optional<QUuid>& activeMeetingID, const QList<QUuid>& eventRecordIDs)
{
    m_shown = true;
    m_lastActive = activeMeetingID;
    m_lastIDs = eventRecordIDs;
}

void MeetingEventSelection::activeMeetingChanged(const std::optional<QUuid>& activeMeetingID,
                                                 const QList<QUuid>& eventRecordIDs)
{
    if (!m_shown || activeMeetingID == m_lastActive)
        return;
    // Only a change from a meeting to none counts as an end. From A straight to B, `ended` is
    // empty and B becomes the new baseline; from A to none, A has ended.
    const std::optional<QUuid> ended = activeMeetingID ? std::nullopt : m_lastActive;
    m_lastActive = activeMeetingID;
    // The baseline has already moved on, so an end is handled once: if the record is not yet in
    // the list at this moment, it will not open later.
    if (ended && eventRecordIDs.contains(*ended))
        m_selectedID = ended;
}

// The comparison includes the order, so a mere reordering updates the baseline but keeps the
// selection.
void MeetingEventSelection::recordIDsChanged(const QList<QUuid>& eventRecordIDs)
{
    if (!m_shown || eventRecordIDs == m_lastIDs)
        return;
    m_lastIDs = eventRecordIDs;
    if (m_selectedID && !eventRecordIDs.contains(*m_selectedID))
        m_selectedID = std::nullopt;
}

// Example: no override, automatic recording on, event not eligible. settingsDefault and effective
// are false, so the label reads "Settings · Off", the explanation names the missing attendees and
// link, and the menu entry reads "Use Settings (Off)".
MeetingRecordingChoiceTexts meetingRecordingChoice(std::optional<bool> override, bool automaticallyRecordMeetings,
                                                   bool isDefaultEligible)
{
    const bool settingsDefault = automaticallyRecordMeetings && isDefaultEligible;
    // An override of false is still an override: value_or() uses the default only when nothing was
    // chosen.
    const bool effective = override.value_or(settingsDefault);
    MeetingRecordingChoiceTexts texts;
    if (!override) {
        texts.choice = settingsDefault
                           ? eventCardText("Settings · On", "Recording choice for one meeting: follows Settings, which is on")
                           : eventCardText("Settings · Off", "Recording choice for one meeting: follows Settings, which is off");
    } else {
        texts.choice = *override ? eventCardText("On", "Recording choice for one meeting")
                                 : eventCardText("Off", "Recording choice for one meeting");
    }
    // The order matters: first the case that will record, then the one where Settings is on but
    // the event does not qualify, and last the plain hint, which also covers an explicit Off.
    if (effective)
        texts.explanation = eventCardText("Korvel will record microphone and computer audio at the scheduled start. "
                               "Keep Korvel running, then stop and save when you’re done.");
    else if (!override && automaticallyRecordMeetings && !isDefaultEligible)
        texts.explanation = eventCardText("This event has no attendees or meeting link. Choose On to record it at its scheduled "
                               "start.",
                               "“On” is a menu choice");
    else
        texts.explanation = eventCardText("Choose On to record this occurrence at its scheduled start time.", "“On” is a menu choice");
    // Tells what going back to Settings would give, not what applies now: with an override of On
    // and automatic recording off, it reads "(Off)".
    texts.useSettingsTitle = settingsDefault ? eventCardText("Use Settings (On)") : eventCardText("Use Settings (Off)");
    return texts;
}

QString meetingRecordingChoiceTitle() { return eventCardText("Record at start time"); }

QString meetingRecordingChoiceAccessibleName() { return eventCardText("Record at this meeting’s scheduled time"); }

QString meetingRecordingChoiceOnTitle() { return eventCardText("On for this meeting"); }

QString meetingRecordingChoiceOffTitle() { return eventCardText("Off for this meeting"); }

} // namespace korvel
