/*
 * Decides what a meeting event card shows: its block, the record button's state and texts, the
 * wording of the per-meeting recording choice, and the selected record. The free functions keep no
 * state and work from their arguments alone. MeetingEventSelection does keep state: appeared()
 * must run first to set a baseline, because the two change handlers ignore calls until then and
 * afterwards act only on differences from what they last saw.
 */
#include "Meetings/Library/MeetingEventCardRules.h"

#include <QCoreApplication>

namespace korvel {

namespace {

// Translations are looked up under this fixed context, so changing it would lose them. The comment
// tells apart short texts such as "On".
QString tr(const char* text, const char* comment = nullptr)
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
    // Shares the return after the switch, so a value outside the enumeration also gives "records".
    case MeetingCardBlock::records:
        break;
    }
    return QStringLiteral("records");
}

MeetingCardBlock meetingCardBlock(bool hasCurrent, bool hasRecords)
{
    // A current recording wins even when saved records exist.
    if (hasCurrent)
        return MeetingCardBlock::recording;
    return hasRecords ? MeetingCardBlock::records : MeetingCardBlock::introduction;
}

std::optional<QUuid> meetingCardCurrent(const QList<QUuid>& eventRecordIDs, const std::optional<QUuid>& activeMeetingID)
{
    // An active meeting that belongs to another event gives nothing here.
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
        return tr("Starting…");
    return compact ? tr("Record again") : tr("Record meeting");
}

QString meetingRecordButtonHint(bool isRecording)
{
    return isRecording ? tr("Another meeting is recording.")
                       : tr("Let everyone know you’re recording. Saved on this computer.");
}

void MeetingEventSelection::open(const QUuid& id)
{
    // Works as a toggle: with A selected, open(A) clears the selection and open(B) moves it to B.
    m_selectedID = m_selectedID == id ? std::nullopt : std::optional<QUuid>(id);
}

void MeetingEventSelection::appeared(const std::optional<QUuid>& activeMeetingID, const QList<QUuid>& eventRecordIDs)
{
    // Takes the present values as the baseline and leaves the selection alone, so what was already
    // true on appearing doesn't count as a change.
    m_shown = true;
    m_lastActive = activeMeetingID;
    m_lastIDs = eventRecordIDs;
}

void MeetingEventSelection::activeMeetingChanged(const std::optional<QUuid>& activeMeetingID,
                                                 const QList<QUuid>& eventRecordIDs)
{
    if (!m_shown || activeMeetingID == m_lastActive)
        return;
    // Only a change to no active meeting counts as an end; going straight from A to B leaves the
    // selection as it is. This must read m_lastActive before the next line overwrites it.
    const std::optional<QUuid> ended = activeMeetingID ? std::nullopt : m_lastActive;
    m_lastActive = activeMeetingID;
    if (ended && eventRecordIDs.contains(*ended))
        m_selectedID = ended;
}

void MeetingEventSelection::recordIDsChanged(const QList<QUuid>& eventRecordIDs)
{
    if (!m_shown || eventRecordIDs == m_lastIDs)
        return;
    m_lastIDs = eventRecordIDs;
    // A changed list closes the selection only if the selected record has left it.
    if (m_selectedID && !eventRecordIDs.contains(*m_selectedID))
        m_selectedID = std::nullopt;
}

MeetingRecordingChoiceTexts meetingRecordingChoice(std::optional<bool> override, bool automaticallyRecordMeetings,
                                                   bool isDefaultEligible)
{
    // Settings apply only to eligible events. With automatic recording on, an ineligible event and
    // no override, the choice reads "Settings · Off" and the explanation names the missing
    // attendees or link; an override of true gives "On" and the recording explanation.
    const bool settingsDefault = automaticallyRecordMeetings && isDefaultEligible;
    const bool effective = override.value_or(settingsDefault);
    MeetingRecordingChoiceTexts texts;
    if (!override) {
        texts.choice = settingsDefault
                           ? tr("Settings · On", "Recording choice for one meeting: follows Settings, which is on")
                           : tr("Settings · Off", "Recording choice for one meeting: follows Settings, which is off");
    } else {
        texts.choice = *override ? tr("On", "Recording choice for one meeting")
                                 : tr("Off", "Recording choice for one meeting");
    }
    if (effective)
        texts.explanation = tr("Korvel will record microphone and computer audio at the scheduled start. "
                               "Keep Korvel running, then stop and save when you’re done.");
    else if (!override && automaticallyRecordMeetings && !isDefaultEligible)
        texts.explanation = tr("This event has no attendees or meeting link. Choose On to record it at its scheduled "
                               "start.",
                               "“On” is a menu choice");
    else
        texts.explanation = tr("Choose On to record this occurrence at its scheduled start time.", "“On” is a menu choice");
    // Names what Settings would give even while an override is in force: an override of false over
    // a default of true still reads "Use Settings (On)".
    texts.useSettingsTitle = settingsDefault ? tr("Use Settings (On)") : tr("Use Settings (Off)");
    return texts;
}

QString meetingRecordingChoiceTitle() { return tr("Record at start time"); }

QString meetingRecordingChoiceAccessibleName() { return tr("Record at this meeting’s scheduled time"); }

QString meetingRecordingChoiceOnTitle() { return tr("On for this meeting"); }

QString meetingRecordingChoiceOffTitle() { return tr("Off for this meeting"); }

} // namespace korvel
