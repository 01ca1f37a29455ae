/*
 * Pins down the texts, symbols and button states that the meeting views show, by calling functions
 * on fixed inputs and comparing the results. Where there are many cases, a table holds the inputs
 * beside the expected output and a loop runs the function over its rows, often with a label for
 * the failure message. The meeting() helper builds the records for the row and deletion tests. The
 * selection test at the end works differently: it drives one object through a chain of calls, and
 * each expectation builds on the state left by the steps before.
 */
#include "Meetings/Views/MeetingListRules.h"
#include "Meetings/Model/MeetingTexts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace korvel {
namespace {

// Fractions are cut off, not rounded: 59.9 gives 0:59. The hour field appears from 3600 seconds
// and does not roll over into days, so 25 * 3600 + 61 = 90061 gives 25:01:01. Negative, NaN and
// infinite lengths read 0:00, while huge finite ones are clamped to 10^15 seconds: 277777777777 *
// 3600 + 46 * 60 + 40 is exactly that.
TEST(MeetingDurationText, ClockTimesAndDamagedValues)
{
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {0, "0:00"},           {59.9, "0:59"},        {61, "1:01"},        {3599, "59:59"},
        {3600, "1:00:00"},     {3661, "1:01:01"},     {36000, "10:00:00"}, {25 * 3600 + 61, "25:01:01"},
        {-5, "0:00"},          {std::nan(""), "0:00"}, {INFINITY, "0:00"}, {-INFINITY, "0:00"},
        // A damaged record: far beyond 2^63 seconds, clamped instead of overflowing.
        {1e300, "277777777777:46:40"}, {std::ldexp(1.0, 63), "277777777777:46:40"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(meetingDurationText(c.seconds), QString::fromUtf8(c.text)) << c.seconds;
}

TEST(MeetingStatusText, OneTextPerStatus)
{
    // The statuses are listed by hand, so a newly added one is not covered until it gets a row
    // here. Some texts end in an ellipsis character outside Latin-1, which is why the comparison
    // decodes them with fromUtf8.
    const std::pair<MeetingStatus, const char*> cases[] = {
        {MeetingStatus::recording, "Recording"},
        {MeetingStatus::recorded, "Waiting for analysis"},
        {MeetingStatus::interrupted, "Recording recovered"},
        {MeetingStatus::transcribing, "Transcribing on this computer…"},
        {MeetingStatus::identifyingSpeakers, "Separating speakers…"},
        {MeetingStatus::summarizing, "Preparing meeting notes…"},
        {MeetingStatus::ready, "Meeting notes ready"},
        {MeetingStatus::needsSpeakerModel, "Waiting for meeting models"},
        {MeetingStatus::failed, "Meeting notes need attention"},
    };
    for (const auto& [status, text] : cases)
        EXPECT_EQ(meetingStatusText(status), QString::fromUtf8(text)) << rawString(status).toStdString();
}

// Sets a title, a status and, if asked, the microphone file name, which is enough to count as
// audio here; no file is written. The id is left to the record's default, and the tile cases below
// rely on two records made here having different ids.
MeetingRecord meeting(MeetingStatus status, bool audio)
{
    MeetingRecord record;
    record.event.title = QStringLiteral("Weekly sync");
    record.status = status;
    if (audio)
        record.microphoneFile = kMeetingMicrophoneFileName;
    return record;
}

TEST(MeetingLibraryRow, TileAndStatusLine)
{
    // Kept in a variable because the first two cases need the record and the active id to match.
    // Another call to meeting() brings another id, which the third case uses on purpose.
    const MeetingRecord recording = meeting(MeetingStatus::recording, true);
    const struct {
        MeetingRecord record;
        std::optional<QUuid> active;
        bool paused;
        // For the meeting being recorded, the tile shows pause.circle when paused and a coral
        // record.circle when running. The other cases get waveform if there is audio and
        // text.alignleft if not, even when the meeting was interrupted or failed.
        MeetingSymbol tile;
        // No value means that the row has no status line, as for a meeting whose notes are ready.
        // An empty text would not match it.
        std::optional<QString> status;
    } cases[] = {
        {recording, recording.id, true, {"pause.circle", MeetingTone::secondary}, QStringLiteral("Paused")},
        {recording, recording.id, false, {"record.circle", MeetingTone::coral}, QStringLiteral("Recording")},
        // The store's pause belongs to another meeting.
        {meeting(MeetingStatus::recorded, true), recording.id, true, {"waveform", MeetingTone::accent},
         QStringLiteral("Waiting for analysis")},
        {meeting(MeetingStatus::ready, true), std::nullopt, false, {"waveform", MeetingTone::accent}, std::nullopt},
        {meeting(MeetingStatus::ready, false), std::nullopt, false, {"text.alignleft", MeetingTone::accent}, std::nullopt},
        {meeting(MeetingStatus::interrupted, true), std::nullopt, false, {"waveform", MeetingTone::accent},
         QStringLiteral("Recording recovered")},
        {meeting(MeetingStatus::failed, false), std::nullopt, false, {"text.alignleft", MeetingTone::accent},
         QStringLiteral("Meeting notes need attention")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(meetingRowTile(c.record, c.active, c.paused), c.tile) << c.tile.symbol.toStdString();
        // The tile takes the active id and the pause flag itself, while the status line takes the
        // answer of meetingRowIsPaused. Checking both against the same case keeps symbol and words
        // from disagreeing about a pause.
        EXPECT_EQ(meetingRowStatusLine(c.record, meetingRowIsPaused(c.record, c.active, c.paused)), c.status);
    }
}

TEST(MeetingLibraryRow, SaveFailureLine)
{
    // Without an error there is no line. With one, the error text follows the fixed opening
    // unchanged.
    EXPECT_EQ(meetingRowSaveFailureLine(std::nullopt), std::nullopt);
    EXPECT_EQ(meetingRowSaveFailureLine(QStringLiteral("Couldn't save meeting.json. No space left on device")),
              QStringLiteral("Not saved yet. Korvel keeps trying. Couldn't save meeting.json. No space left on device"));
}

TEST(MeetingLibraryRow, DetailLineAndOpenLabels)
{
    MeetingRecord record = meeting(MeetingStatus::ready, true);
    // Qt takes this date and time as local time. The loop compares just the start and the end of
    // the line, so whatever the locale puts between them stays open.
    record.startedAt = ReferenceDate::fromDateTime(QDateTime(QDate(2026, 3, 4), QTime(14, 5)));
    // 3723 = 1 * 3600 + 2 * 60 + 3, hence 1:02:03. The third case passes the record's own id as
    // the active one and gets 1:15 from the 75 elapsed seconds, although a duration is stored
    // here. The random id in the second case is some other running meeting, whose time must not
    // show up in this row.
    record.duration = 3723;
    // The active meeting's record holds no duration yet: its line runs with the recording.
    const struct {
        std::optional<QUuid> active;
        const char* duration;
    } cases[] = {{std::nullopt, " · 1:02:03"}, {QUuid::createUuid(), " · 1:02:03"}, {record.id, " · 1:15"}};
    for (const auto& c : cases) {
        // The locale is passed in so that the expected month name does not depend on the machine
        // that runs the test.
        const QString line = meetingRowDetailLine(record, c.active, 75, QLocale(QLocale::English, QLocale::UnitedStates));
        EXPECT_TRUE(line.startsWith(QStringLiteral("Mar 4, 2026"))) << line.toStdString();
        EXPECT_TRUE(line.endsWith(QString::fromUtf8(c.duration))) << line.toStdString();
    }
    // The flag says whether the row is open already, so the label names what happens next: an open
    // row offers to close.
    EXPECT_EQ(meetingRowOpenLabel(QStringLiteral("Sync"), false), QStringLiteral("Open meeting notes for Sync"));
    EXPECT_EQ(meetingRowOpenLabel(QStringLiteral("Sync"), true), QStringLiteral("Close meeting notes for Sync"));
    EXPECT_EQ(meetingRowChevron(false), QStringLiteral("chevron.down"));
    EXPECT_EQ(meetingRowChevron(true), QStringLiteral("chevron.up"));
}

TEST(MeetingDeletion, TextsFollowTheAudioAndTheRecordingOnlyChoice)
{
    EXPECT_EQ(meetingDeleteHelp(meeting(MeetingStatus::ready, true)), QStringLiteral("Delete meeting or recording"));
    EXPECT_EQ(meetingDeleteHelp(meeting(MeetingStatus::ready, false)), QStringLiteral("Delete meeting and notes"));
    EXPECT_EQ(meetingDeletionTitle(QStringLiteral("Sync")), QStringLiteral("Delete from Sync?"));
    EXPECT_EQ(meetingDeleteLabel(QStringLiteral("Sync")), QStringLiteral("Delete Sync"));
    // Only the opening of this text is compared, so the rest can be reworded without touching the
    // test. The text for false is compared whole.
    EXPECT_TRUE(meetingDeletionMessage(true).startsWith(QStringLiteral("Deleting only the recording keeps")));
    EXPECT_EQ(meetingDeletionMessage(false),
              QStringLiteral("This removes the saved meeting and its notes from Korvel. Your calendar event stays unchanged."));
}

TEST(MeetingRecordingStrip, StateTable)
{
    const MeetingDetectedCall call{QStringLiteral("Zoom"), QStringLiteral("us.zoom"), {}};
    const QString headphones = QStringLiteral("Headphones help keep voices separate.");
    const QString resume = QString::fromUtf8("Resume when you’re ready to continue.");
    const struct {
        // Going by the cases, the first flag is the pause, the second is saving and the third
        // blocks the pause button alone. The last flag decides whether a detected call is
        // mentioned: with false there, the same call leaves the headphone hint in place.
        MeetingStripInputs in;
        const char* word;
        MeetingTone dot;
        const char* pauseSymbol;
        QString detail;
        // Saving wins over the pause for the word and turns off the three actions, but dot, symbol
        // and detail still follow the pause: both together give SAVING with a secondary dot and
        // play.fill. A paused strip can be resumed or stopped but takes no marks, and its resume
        // hint goes before the line about the call.
        bool canPause, canStop, canMark;
    } cases[] = {
        {{false, false, false, std::nullopt, true}, "RECORDING", MeetingTone::coral, "pause.fill", headphones, true, true, true},
        {{false, false, true, std::nullopt, true}, "RECORDING", MeetingTone::coral, "pause.fill", headphones, false, true, true},
        {{false, false, false, call, true}, "RECORDING", MeetingTone::coral, "pause.fill",
         QStringLiteral("Stops shortly after Zoom ends the call."), true, true, true},
        {{false, false, false, call, false}, "RECORDING", MeetingTone::coral, "pause.fill", headphones, true, true, true},
        {{true, false, false, call, true}, "PAUSED", MeetingTone::secondary, "play.fill", resume, true, true, false},
        {{true, true, false, std::nullopt, true}, "SAVING", MeetingTone::secondary, "play.fill", resume, false, false, false},
        {{false, true, false, std::nullopt, true}, "SAVING", MeetingTone::coral, "pause.fill", headphones, false, false, false},
    };
    for (const auto& c : cases) {
        const MeetingStripState state = meetingStripState(c.in);
        EXPECT_EQ(state.stateWord, QString::fromLatin1(c.word));
        EXPECT_EQ(state.dot, c.dot) << c.word;
        EXPECT_EQ(state.pauseSymbol, QString::fromLatin1(c.pauseSymbol)) << c.word;
        EXPECT_EQ(state.detailText, c.detail) << c.word;
        // Worked out from the input instead of a table column, because the capture text depends on
        // the pause alone; saving does not change it.
        EXPECT_EQ(state.captureText, c.in.isPaused ? QStringLiteral("Microphone and computer audio paused")
                                                   : QStringLiteral("Microphone and computer audio"));
        EXPECT_EQ(std::tuple(state.canPause, state.canStop, state.canMark), std::tuple(c.canPause, c.canStop, c.canMark))
            << c.word;
    }
}

TEST(MeetingRecordingStrip, CountdownRoundsUpAndNeverGoesNegative)
{
    const ReferenceDate deadline{1000};
    // At 985.8 there are 14.2 seconds left, rounded up to 15, so the countdown does not reach 0
    // while time remains. A whole number of seconds stays as it is.
    EXPECT_EQ(meetingCountdownSeconds(deadline, ReferenceDate{1000 - 14.2}), 15);
    EXPECT_EQ(meetingCountdownSeconds(deadline, ReferenceDate{1000 - 15}), 15);
    EXPECT_EQ(meetingCountdownSeconds(deadline, ReferenceDate{1000}), 0);
    EXPECT_EQ(meetingCountdownSeconds(deadline, ReferenceDate{1003.5}), 0);
    // Converting a double outside the range of int is undefined behaviour in C++, so the value has
    // to be limited before the conversion, not after it.
    EXPECT_EQ(meetingCountdownSeconds(ReferenceDate{1e300}, ReferenceDate{0}), std::numeric_limits<int>::max());
    EXPECT_EQ(meetingCountdownText(15), QStringLiteral("Stopping in 15 s"));
}

TEST(MeetingRecordingStrip, MarkConfirmation)
{
    EXPECT_EQ(meetingMarkTitle(std::nullopt), QStringLiteral("Mark moment"));
    EXPECT_EQ(meetingMarkSymbol(std::nullopt), QStringLiteral("bookmark"));
    // The second field is the position in seconds, written like a duration: 65 gives 1:05.
    const MeetingBookmark mark{QUuid::createUuid(), 65};
    EXPECT_EQ(meetingMarkTitle(mark), QStringLiteral("Marked 1:05"));
    EXPECT_EQ(meetingMarkSymbol(mark), QStringLiteral("bookmark.fill"));
}

TEST(MeetingModelStatus, BlockPerStateAndShowsReady)
{
    using Kind = MeetingModelStatusBlock::Kind;
    using State = MeetingSpeakerModelState;
    const QString reason = QStringLiteral("The local language model is not running.");
    const struct {
        State state;
        // True on the settings page. Elsewhere the block keeps out of the way: the default and the
        // ready state give Kind::none there, but checking and ready on the page. The first
        // download is offered on the page alone, while a failed one can be retried from both
        // places.
        bool showsReady;
        Kind kind;
        const char* button;
    } cases[] = {
        {State{}, false, Kind::none, ""},
        {State{}, true, Kind::checking, ""},
        {State{State::Kind::notInstalled, {}}, false, Kind::notInstalled, ""},
        {State{State::Kind::notInstalled, {}}, true, Kind::notInstalled, "Download now"},
        {State{State::Kind::downloading, {}}, false, Kind::downloading, ""},
        {State{State::Kind::downloading, {}}, true, Kind::downloading, ""},
        {State{State::Kind::ready, {}}, false, Kind::none, ""},
        {State{State::Kind::ready, {}}, true, Kind::ready, ""},
        {State::failed(QStringLiteral("Disk full.")), false, Kind::failed, "Retry download"},
        {State::failed(QStringLiteral("Disk full.")), true, Kind::failed, "Retry download"},
    };
    for (const auto& c : cases) {
        // The inputs are, in order, the model state, the text of the current download step, its
        // fraction, the reason why notes are unavailable and showsReady. The reason is passed in
        // every case, so the block itself has to drop it.
        const auto block = meetingModelStatusBlock({c.state, {}, std::nullopt, reason, c.showsReady});
        EXPECT_EQ(block.kind, c.kind) << int(c.state.kind) << c.showsReady;
        EXPECT_EQ(block.buttonTitle, QString::fromLatin1(c.button)) << int(c.state.kind) << c.showsReady;
        // The notes-unavailable line follows every state on the settings page, and only there.
        EXPECT_EQ(block.reason, c.showsReady ? std::optional(reason) : std::nullopt) << int(c.state.kind);
    }
    const auto ready = meetingModelStatusBlock({State{State::Kind::ready, {}}, {}, std::nullopt, std::nullopt, true});
    EXPECT_EQ(ready.title, QStringLiteral("Meeting models are ready"));
    EXPECT_EQ(ready.tone, MeetingTone::accent);
    const auto failed = meetingModelStatusBlock({State::failed(QStringLiteral("Disk full.")), {}, {}, {}, false});
    EXPECT_EQ(failed.title, QStringLiteral("Meeting models need attention"));
    EXPECT_EQ(failed.description, QStringLiteral("Disk full."));
    const auto notInstalled = meetingModelStatusBlock({State{State::Kind::notInstalled, {}}, {}, {}, {}, false});
    EXPECT_TRUE(notInstalled.description.endsWith(QStringLiteral("Processing stays on this computer.")));
}

TEST(MeetingModelStatus, DownloadRowWithAndWithoutAFraction)
{
    const MeetingSpeakerModelState downloading{MeetingSpeakerModelState::Kind::downloading, {}};
    // With no fraction there is no bar to fill, so a spinner takes its place, and with no step
    // text the general title is used.
    const auto unknown = meetingModelStatusBlock({downloading, {}, std::nullopt, {}, false});
    EXPECT_EQ(unknown.title, QStringLiteral("Preparing meeting models"));
    EXPECT_TRUE(unknown.showsSpinner);
    EXPECT_FALSE(unknown.barValue);

    const auto english = meetingModelStatusBlock({downloading, QStringLiteral("Downloading speaker model"), 0.42, {}, false},
                                                 QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(english.title, QStringLiteral("Downloading speaker model"));
    EXPECT_EQ(english.percentText, QStringLiteral("42%"));
    EXPECT_FALSE(english.showsSpinner);
    // The bar gets the fraction untouched, so the doubles can be compared exactly.
    EXPECT_EQ(english.barValue, 0.42);
    const auto german = meetingModelStatusBlock({downloading, {}, 0.42, {}, false}, QLocale(QLocale::German, QLocale::Germany));
    // German sets a no-break space before the percent sign, so the text has to come from the
    // locale, not from adding a sign to the digits.
    EXPECT_EQ(german.percentText, QString::fromUtf8("42\u00a0%"));
}

TEST(MeetingLibrarySelection, FourRules)
{
    const QUuid a = QUuid::createUuid(), b = QUuid::createUuid(), c = QUuid::createUuid();
    MeetingLibrarySelection selection;
    // Before the section is shown, changes are ignored; the first display opens the recording.
    selection.activeMeetingChanged(a);
    EXPECT_EQ(selection.selectedID(), std::nullopt);
    selection.appeared(a, {a, b});
    EXPECT_EQ(selection.selectedID(), a);
    // Opening another row moves the expansion; opening it again closes it.
    selection.open(b);
    EXPECT_EQ(selection.selectedID(), b);
    selection.open(b);
    EXPECT_EQ(selection.selectedID(), std::nullopt);
    // The end of a recording changes nothing; a new one opens its row.
    selection.open(a);
    selection.activeMeetingChanged(std::nullopt);
    EXPECT_EQ(selection.selectedID(), a);
    // The ids given to appeared() did not include c: a new recording opens its row before the list
    // names it, and the next list must not close it again.
    selection.activeMeetingChanged(c);
    EXPECT_EQ(selection.selectedID(), c);
    // A deleted selection is dropped, and no other row opens in its place.
    selection.recordIDsChanged({c, a, b});
    EXPECT_EQ(selection.selectedID(), c);
    // Although c was the last meeting reported as active, its absence from the list is enough to
    // clear the selection.
    selection.recordIDsChanged({a, b});
    EXPECT_EQ(selection.selectedID(), std::nullopt);
}

} // namespace
} // namespace korvel
