#pragma once
// The texts, symbols, colour choices and enable rules of the meeting list views: library
// rows, deletion, the call banner, the recording strip and the model status. Pure functions
// of the store's values; the view models in this folder feed them and QML only draws.

#include "Core/ReferenceDate.h"
#include "Meetings/CallDetection/MeetingDetectedCall.h"
#include "Meetings/Model/MeetingBookmark.h"
#include "Meetings/Model/MeetingRecord.h"
#include "Meetings/Model/MeetingSpeakerModelState.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QUuid>

#include <optional>

namespace korvel {

// Which token colours a mark: the views map these to dockSecondary, dockCoral and the accent.
enum class MeetingTone { secondary, coral, accent };
// "secondary", "coral", "accent".
QString toneName(MeetingTone tone);

struct MeetingSymbol {
    QString symbol;
    MeetingTone tone = MeetingTone::accent;
    bool operator==(const MeetingSymbol&) const = default;
};

// --- Library row ---------------------------------------------------------------------------

// The row's meeting is the active recording and the store is paused.
bool meetingRowIsPaused(const MeetingRecord& meeting, const std::optional<QUuid>& activeMeetingID, bool storeIsPaused);
// The icon tile: paused, recording, audio kept, notes only.
MeetingSymbol meetingRowTile(const MeetingRecord& meeting, const std::optional<QUuid>& activeMeetingID,
                             bool storeIsPaused);
// "Paused" or the status text; nullopt for a ready meeting.
std::optional<QString> meetingRowStatusLine(const MeetingRecord& meeting, bool isPaused);
// That the meeting's changes are not on disk yet and why; nullopt once they are.
std::optional<QString> meetingRowSaveFailureLine(const std::optional<QString>& saveFailure);
// The start in the locale's medium date and short time, " · ", the duration: the recording's
// `elapsed` time while the meeting is the active one, whose record holds no duration yet.
QString meetingRowDetailLine(const MeetingRecord& meeting, const std::optional<QUuid>& activeMeetingID, double elapsed,
                             const QLocale& locale = QLocale());
// "Open meeting notes for …" while collapsed, "Close meeting notes for …" while expanded.
QString meetingRowOpenLabel(const QString& title, bool isExpanded);
QString meetingRowChevron(bool isExpanded);

// --- Deletion ------------------------------------------------------------------------------

// The delete button's help: with audio "Delete meeting or recording", else "Delete meeting and notes".
QString meetingDeleteHelp(const MeetingRecord& meeting);
// "Delete " and the title.
QString meetingDeleteLabel(const QString& title);
// "Delete from " the title "?".
QString meetingDeletionTitle(const QString& title);
// What the dialog explains, by whether the recording alone can go.
QString meetingDeletionMessage(bool canDeleteRecording);

// --- Call banner ---------------------------------------------------------------------------

// The application's name, then " is using the microphone. Let everyone know you’re recording."
QString meetingCallMessage(const QString& appName);
// "Record " the application's name " call".
QString meetingCallRecordLabel(const QString& appName);

// --- Recording strip -----------------------------------------------------------------------

struct MeetingStripInputs {
    bool isPaused = false;
    bool isStopping = false;
    bool isChangingPause = false;
    std::optional<MeetingDetectedCall> detectedCall;
    bool stopsWhenCallEnds = false;
};

struct MeetingStripState {
    QString stateWord;       // "RECORDING", "PAUSED", "SAVING"
    MeetingTone dot = MeetingTone::coral;
    QString pauseSymbol;
    QString pauseLabel;      // accessibility
    QString pauseHelp;       // hover help
    QString captureText;
    QString captureSymbol;
    QString detailText;
    bool canPause = false;
    bool canStop = false;
    bool canMark = false;
    bool operator==(const MeetingStripState&) const = default;
};

MeetingStripState meetingStripState(const MeetingStripInputs& inputs);
// Whole seconds left until `deadline`, rounded up; 0 once it has passed.
int meetingCountdownSeconds(ReferenceDate deadline, ReferenceDate now);
// "Stopping in 15 s".
QString meetingCountdownText(int seconds);
// "Mark moment" or "Marked 1:05", with "bookmark" or "bookmark.fill".
QString meetingMarkTitle(const std::optional<MeetingBookmark>& marked);
QString meetingMarkSymbol(const std::optional<MeetingBookmark>& marked);

// --- Model status --------------------------------------------------------------------------

struct MeetingModelStatusInputs {
    MeetingSpeakerModelState state;
    QString downloadText;
    std::optional<double> downloadProgress;
    std::optional<QString> summaryUnavailableReason;
    bool showsReady = false;
};

struct MeetingModelStatusBlock {
    enum class Kind { none, checking, notInstalled, downloading, ready, failed };
    Kind kind = Kind::none;
    QString title;           // the label, or the download's status line
    QString symbol;          // the label's symbol; empty for checking and downloading
    MeetingTone tone = MeetingTone::secondary;
    QString description;     // the explanatory line; empty for none
    QString percentText;     // downloading with a known fraction
    bool showsSpinner = false;
    std::optional<double> barValue; // the bar's value, when drawn
    QString buttonTitle;     // empty without a button
    QString buttonSymbol;
    std::optional<QString> reason; // the notes-unavailable line
    bool operator==(const MeetingModelStatusBlock&) const = default;
};

MeetingModelStatusBlock meetingModelStatusBlock(const MeetingModelStatusInputs& inputs,
                                                const QLocale& locale = QLocale());

// --- Library section -----------------------------------------------------------------------

// Which row of the library is expanded, changed only by the four rules of the section.
class MeetingLibrarySelection {
public:
    const std::optional<QUuid>& selectedID() const { return m_selectedID; }
    // A row's open action: closes the expanded row, else opens this one.
    void open(const QUuid& id);
    // The section is shown: it opens the running recording, if any. Later changes apply after this.
    void appeared(const std::optional<QUuid>& activeMeetingID, const QList<QUuid>& recordIDs);
    // A recording started opens its row; the end of one changes nothing.
    void activeMeetingChanged(const std::optional<QUuid>& activeMeetingID);
    // A selection whose meeting left the library is dropped.
    void recordIDsChanged(const QList<QUuid>& recordIDs);

private:
    std::optional<QUuid> m_selectedID;
    std::optional<QUuid> m_lastActive;
    QList<QUuid> m_lastIDs;
    bool m_shown = false;
};

} // namespace korvel
