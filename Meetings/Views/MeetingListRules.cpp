/*
 * Works out what the meeting list views show purely from the values passed in. The strip and the
 * model status are each built as one comparable struct, where fields that a case leaves alone keep
 * their defaults from the header. MeetingLibrarySelection is the one part with memory: it holds
 * the expanded row and the last inputs it saw, so that it reacts to changes and not to repeated
 * values.
 */
#include "Meetings/Views/MeetingListRules.h"

#include "Core/Locale/DateFormatting.h"
#include "Core/Locale/PercentFormatting.h"
#include "Meetings/Model/MeetingTexts.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace korvel {

namespace {

// Looks up a text in the "MeetingLibrary" context. Qt takes the comment as the disambiguation,
// which is part of what identifies a translation, so rewording a comment can matter as much as
// rewording the text.
QString libraryText(const char* text, const char* comment = nullptr)
{
    return QCoreApplication::translate("MeetingLibrary", text, comment);
}

// Either file is enough; a meeting with only one of the two tracks still counts as having audio.
bool hasAudio(const MeetingRecord& meeting) { return meeting.microphoneFile || meeting.systemFile; }

} // namespace

QString toneName(MeetingTone tone)
{
    switch (tone) {
    case MeetingTone::secondary:
        return QStringLiteral("secondary");
    case MeetingTone::coral:
        return QStringLiteral("coral");
    case MeetingTone::accent:
        // Accent shares the return after the switch, which also gives a value outside the enum a
        // valid name. Without a default case the compiler can warn when a tone is added.
        break;
    }
    return QStringLiteral("accent");
}

bool meetingRowIsPaused(const MeetingRecord& meeting, const std::optional<QUuid>& activeMeetingID, bool storeIsPaused)
{
    // An empty optional never equals an id, so no row is paused when nothing is being recorded,
    // whatever storeIsPaused says.
    return activeMeetingID == meeting.id && storeIsPaused;
}

MeetingSymbol meetingRowTile(const MeetingRecord& meeting, const std::optional<QUuid>& activeMeetingID,
                             bool storeIsPaused)
{
    // The order decides: a paused recording is also the active one, so testing for active first
    // would show it as recording. Audio comes last because a running recording may already have
    // files.
    if (meetingRowIsPaused(meeting, activeMeetingID, storeIsPaused))
        return {QStringLiteral("pause.circle"), MeetingTone::secondary};
    if (activeMeetingID == meeting.id)
        return {QStringLiteral("record.circle"), MeetingTone::coral};
    if (hasAudio(meeting))
        return {QStringLiteral("waveform"), MeetingTone::accent};
    return {QStringLiteral("text.alignleft"), MeetingTone::accent};
}

std::optional<QString> meetingRowStatusLine(const MeetingRecord& meeting, bool isPaused)
{
    // Ready is tested before paused, so a ready meeting has no line even when isPaused is true.
    if (meeting.status == MeetingStatus::ready)
        return std::nullopt;
    if (isPaused)
        return libraryText("Paused", "Meeting recording status");
    return meetingStatusText(meeting.status);
}

std::optional<QString> meetingRowSaveFailureLine(const std::optional<QString>& saveFailure)
{
    if (!saveFailure)
        return std::nullopt;
    return libraryText("Not saved yet. Korvel keeps trying. %1", "%1 is why the meeting could not be saved")
        .arg(*saveFailure);
}

QString meetingRowDetailLine(const MeetingRecord& meeting, const std::optional<QUuid>& activeMeetingID, double elapsed,
                             const QLocale& locale)
{
    const double duration = activeMeetingID == meeting.id ? elapsed : meeting.duration;
    // Both values go into a single arg() call, which replaces the markers in one pass, so a
    // percent sign inside the date text could not be taken for a marker.
    return libraryText("%1 · %2", "A meeting's start and its length")
        .arg(formatDate(meeting.startedAt, DateStyle::mediumStyle, DateStyle::shortStyle, locale),
             meetingDurationText(duration));
}

QString meetingRowOpenLabel(const QString& title, bool isExpanded)
{
    return isExpanded ? libraryText("Close meeting notes for %1").arg(title) : libraryText("Open meeting notes for %1").arg(title);
}

QString meetingRowChevron(bool isExpanded)
{
    return isExpanded ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down");
}

QString meetingDeleteHelp(const MeetingRecord& meeting)
{
    return hasAudio(meeting) ? libraryText("Delete meeting or recording") : libraryText("Delete meeting and notes");
}

QString meetingDeleteLabel(const QString& title) { return libraryText("Delete %1").arg(title); }

QString meetingDeletionTitle(const QString& title) { return libraryText("Delete from %1?").arg(title); }

QString meetingDeletionMessage(bool canDeleteRecording)
{
    if (canDeleteRecording)
        return libraryText("Deleting only the recording keeps the transcript, summaries, actions, speaker names, and topics. "
                  "Your calendar event stays unchanged.");
    return libraryText("This removes the saved meeting and its notes from Korvel. Your calendar event stays unchanged.");
}

QString meetingCallMessage(const QString& appName)
{
    return libraryText("%1 is using the microphone. Let everyone know you’re recording.").arg(appName);
}

QString meetingCallRecordLabel(const QString& appName) { return libraryText("Record %1 call").arg(appName); }

MeetingStripState meetingStripState(const MeetingStripInputs& in)
{
    MeetingStripState state;
    // Stopping outranks paused only for this word. The dot, symbols and texts below follow
    // isPaused alone, so a recording stopped while paused reads "SAVING" with the secondary dot.
    state.stateWord = in.isStopping ? libraryText("SAVING") : in.isPaused ? libraryText("PAUSED") : libraryText("RECORDING");
    state.dot = in.isPaused ? MeetingTone::secondary : MeetingTone::coral;
    state.pauseSymbol = in.isPaused ? QStringLiteral("play.fill") : QStringLiteral("pause.fill");
    state.pauseLabel = in.isPaused ? libraryText("Resume meeting recording") : libraryText("Pause meeting recording");
    state.pauseHelp = in.isPaused ? libraryText("Resume recording") : libraryText("Pause recording");
    state.captureText = in.isPaused ? libraryText("Microphone and computer audio paused") : libraryText("Microphone and computer audio");
    state.captureSymbol = in.isPaused ? QStringLiteral("pause") : QStringLiteral("waveform");
    // Paused wins over a detected call, and the call is named only if its end will also stop the
    // recording; a call without that setting gets the headphones hint.
    if (in.isPaused)
        state.detailText = libraryText("Resume when you’re ready to continue.");
    else if (in.detectedCall && in.stopsWhenCallEnds)
        state.detailText = libraryText("Stops shortly after %1 ends the call.", "%1 is a call app such as Zoom")
                               .arg(in.detectedCall->appName);
    else
        state.detailText = libraryText("Headphones help keep voices separate.");
    // Pausing is also blocked while an earlier pause change is under way, but stopping is not.
    // Marking needs a running recording, so it is off while paused.
    state.canPause = !in.isStopping && !in.isChangingPause;
    state.canStop = !in.isStopping;
    state.canMark = !in.isStopping && !in.isPaused;
    return state;
}

int meetingCountdownSeconds(ReferenceDate deadline, ReferenceDate now)
{
    // Rounding up keeps the countdown from showing 0 early: 14.2 s left gives 15 and 0.3 s gives
    // 1.
    const double left = std::ceil(deadline.secondsSince(now));
    // Written as a negation so that NaN also ends here, since every comparison with it is false.
    if (!(left > 0))
        return 0;
    // The limit is applied while the value is still a double, because converting one beyond the
    // range of int is undefined behaviour.
    return int(std::min(left, double(std::numeric_limits<int>::max())));
}

QString meetingCountdownText(int seconds) { return libraryText("Stopping in %1 s").arg(seconds); }

QString meetingMarkTitle(const std::optional<MeetingBookmark>& marked)
{
    if (!marked)
        return libraryText("Mark moment");
    return libraryText("Marked %1", "Confirms a bookmark at this recording time").arg(meetingDurationText(marked->time));
}

QString meetingMarkSymbol(const std::optional<MeetingBookmark>& marked)
{
    return marked ? QStringLiteral("bookmark.fill") : QStringLiteral("bookmark");
}

// Missing, downloading and failed models produce a block in any view. Checking and ready produce
// one only with showsReady; otherwise the kind stays none and the texts stay empty.
MeetingModelStatusBlock meetingModelStatusBlock(const MeetingModelStatusInputs& in, const QLocale& locale)
{
    using Kind = MeetingModelStatusBlock::Kind;
    MeetingModelStatusBlock block;
    switch (in.state.kind) {
    case MeetingSpeakerModelState::Kind::checking:
        if (in.showsReady) {
            block.kind = Kind::checking;
            block.title = libraryText("Checking meeting models");
            block.showsSpinner = true;
        }
        break;
    case MeetingSpeakerModelState::Kind::notInstalled:
        block.kind = Kind::notInstalled;
        block.title = libraryText("Speaker models not installed");
        block.symbol = QStringLiteral("arrow.down.circle");
        block.description = libraryText("Speaker models are fetched from the address set for them when you record or "
                               "prepare notes. Processing stays on this computer.");
        // The explanation is given in both cases, but only a view with showsReady offers the
        // button.
        if (in.showsReady) {
            block.buttonTitle = libraryText("Download now");
            block.buttonSymbol = QStringLiteral("arrow.down");
        }
        break;
    case MeetingSpeakerModelState::Kind::downloading:
        block.kind = Kind::downloading;
        block.title = in.downloadText.isEmpty() ? libraryText("Preparing meeting models") : in.downloadText;
        block.tone = MeetingTone::accent;
        if (in.downloadProgress) {
            // Finite values are held between 0 and 1, so 1.3 draws a full bar at 100%. NaN and
            // infinity become 0; std::clamp alone would let NaN through to the text and the bar.
            const double fraction = std::isfinite(*in.downloadProgress) ? std::clamp(*in.downloadProgress, 0.0, 1.0) : 0;
            block.percentText = formatPercent(fraction, locale, 0);
            block.barValue = fraction;
        } else {
            // Without a known fraction there is no percentage or bar, so the spinner shows that
            // work is going on.
            block.showsSpinner = true;
        }
        block.description = libraryText("You can keep recording while the models download.");
        break;
    case MeetingSpeakerModelState::Kind::ready:
        if (in.showsReady) {
            block.kind = Kind::ready;
            block.title = libraryText("Meeting models are ready");
            block.symbol = QStringLiteral("checkmark.circle");
            block.tone = MeetingTone::accent;
            block.description = libraryText("Transcription and telling speakers apart are ready. Your audio is "
                                            "processed locally.");
        }
        break;
    case MeetingSpeakerModelState::Kind::failed:
        block.kind = Kind::failed;
        block.title = libraryText("Meeting models need attention");
        block.symbol = QStringLiteral("exclamationmark.circle");
        block.tone = MeetingTone::coral;
        // The failure's own message is the explanation, passed on unchanged.
        block.description = in.state.message;
        block.buttonTitle = libraryText("Retry download");
        block.buttonSymbol = QStringLiteral("arrow.clockwise");
        break;
    }
    // Set after the switch because it does not depend on the models' state: even a ready block can
    // carry the reason why notes are unavailable.
    if (in.showsReady && in.summaryUnavailableReason)
        block.reason = in.summaryUnavailableReason;
    return block;
}

void MeetingLibrarySelection::open(const QUuid& id)
{
    // With A expanded, opening B moves to B, and opening B again leaves nothing expanded. One
    // optional holds the choice, so two rows are never expanded together.
    m_selectedID = m_selectedID == id ? std::nullopt : std::optional<QUuid>(id);
}

void MeetingLibrarySelection::appeared(const std::optional<QUuid>& activeMeetingID, const QList<QUuid>& recordIDs)
{
    m_shown = true;
    // Remembering these values makes the next store update with the same ones a no-op. Otherwise
    // it would count as a new recording and reopen a row the user has just closed.
    m_lastActive = activeMeetingID;
    m_lastIDs = recordIDs;
    if (activeMeetingID)
        m_selectedID = activeMeetingID;
}

void MeetingLibrarySelection::activeMeetingChanged(const std::optional<QUuid>& activeMeetingID)
{
    // Store updates repeat the same active id many times during a recording; only a different id
    // passes, so the user can collapse the running row and it stays collapsed.
    if (!m_shown || activeMeetingID == m_lastActive)
        return;
    // Stored even when empty: after a recording ends, the next start differs from the remembered
    // value and opens its row, even for the same meeting.
    m_lastActive = activeMeetingID;
    if (activeMeetingID)
        m_selectedID = activeMeetingID;
}

void MeetingLibrarySelection::recordIDsChanged(const QList<QUuid>& recordIDs)
{
    // The comparison includes order, so a mere reordering passes this line, but the selection then
    // survives because its id is still contained.
    if (!m_shown || recordIDs == m_lastIDs)
        return;
    m_lastIDs = recordIDs;
    if (m_selectedID && !recordIDs.contains(*m_selectedID))
        m_selectedID = std::nullopt;
}

} // namespace korvel
