/*
 * Runs the analysis pipeline against scripted steps, so the tests need no recogniser, speaker
 * model or language model. A baseline of one microphone segment and two system segments is built
 * first, and a test then changes one part of it, such as a track, the voices or the notes, before
 * the run. The fake plays back what it was given and notes what it was asked. Checks therefore
 * look at two sides: the result or exception that comes out, and the calls that led to it. The
 * records grow with each call, so every run starts from a new fake.
 */
#include "Meetings/Analysis/MeetingAnalysisPipeline.h"

#include "Core/KorvelError.h"
#include "Meetings/Model/MeetingAnalysisError.h"

#include "tests/Meetings/Transcript/QStringPrinting.h"

#include <gtest/gtest.h>

#include <QHash>

#include <limits>
#include <variant>

using namespace korvel;
using Phase = MeetingAnalysisProgress::Phase;

namespace {

// Scripted speech, voices and notes; records what it was asked.
class FakeSteps final : public MeetingAnalysisSteps {
public:
    using Transcription = std::variant<QList<MeetingTimedText>, std::exception_ptr>;
    // An entry holds either the texts to return or an exception to throw. Keeping it as an
    // exception_ptr preserves its dynamic type, which matters because the pipeline treats error
    // types differently.
    QHash<QString, Transcription> tracks; // by path; a missing path cannot be read
    bool modelInstalled = true;
    // The default is a separation that succeeds and finds nobody, which differs from one that
    // throws.
    std::variant<QList<MeetingSpeakerSpan>, std::exception_ptr> voices = QList<MeetingSpeakerSpan>{};
    // Without a value the notes step may run; a value is the reason handed back in place of notes.
    std::optional<QString> unavailableReason;
    std::exception_ptr notesFailure;

    // One entry per separation asked for, in call order. An entry of nullopt is a call without a
    // maximum, while an empty list means separation was not asked for at all.
    QList<std::optional<int>> separations;
    QList<MeetingNotesRequest> requests;
    QStringList transcribedPaths;

    QList<MeetingTimedText> transcribe(const QString& path, const QString&, const QStringList&,
                                       const CancellationToken&) override
    {
        // Recorded before the lookup, so a track that then fails still counts as asked for. The
        // failure table relies on this to show how far a run got.
        transcribedPaths.append(path);
        const auto found = tracks.constFind(path);
        // A plain KorvelError stands for one bad file, after which the pipeline goes on to the
        // next track. An error that should end the run at once is scripted as a
        // Failure<MeetingAnalysisError> instead.
        if (found == tracks.cend())
            throw KorvelError(u"The file could not be opened."_qs);
        if (auto* error = std::get_if<std::exception_ptr>(&*found))
            std::rethrow_exception(*error);
        return std::get<QList<MeetingTimedText>>(*found);
    }
    bool speakerModelInstalled() override { return modelInstalled; }
    QList<MeetingSpeakerSpan> separateVoices(const QString&, std::optional<int> maxSpeakers, const Fraction& progress,
                                             const CancellationToken&) override
    {
        separations.append(maxSpeakers);
        // Both fractions are sent before a scripted failure is thrown, so a failing separation has
        // already reported full progress.
        progress(0.5);
        progress(1);
        if (auto* error = std::get_if<std::exception_ptr>(&voices))
            std::rethrow_exception(*error);
        return std::get<QList<MeetingSpeakerSpan>>(voices);
    }
    QList<MeetingTranscriptSegment> correctedNames(const QList<MeetingTranscriptSegment>& segments,
                                                   const MeetingVocabulary&, const QStringList&, const QString&,
                                                   const QString&, const CancellationToken&) override
    {
        // Segments come back untouched, so the texts and speakers in a result are the ones the
        // pipeline assembled itself.
        return segments;
    }
    std::optional<QString> summaryUnavailableReason(const QString&) override { return unavailableReason; }
    MeetingNotesOutcome summarize(const MeetingNotesRequest& request, const Fraction& progress,
                                  const CancellationToken&) override
    {
        // Stored before the failure check, so a failed notes run still leaves its request behind.
        requests.append(request);
        if (notesFailure)
            std::rethrow_exception(notesFailure);
        progress(0.5);
        progress(1);
        // The summary is empty but present, which is enough to tell success from failure. Its one
        // warning shows up last in the expected warnings of runs whose notes succeed.
        return {MeetingSummary{{}, {}, {}, {}, MeetingNoteTemplate::general}, {u"notes warning"_qs}};
    }
};

// Spreads the words evenly over the time given. "Let us ship on Monday" from 8 to 10 has five
// words of 0.4 s each, so "ship" runs from 8.8 to 9.2. Each word after the first carries its
// leading space, so the words joined together give the text again.
MeetingTimedText said(const QString& text, double start, double end)
{
    const QStringList words = text.split(u' ');
    MeetingTimedText timed{text, start, end, {}};
    const double step = (end - start) / double(words.size());
    for (qsizetype index = 0; index < words.size(); ++index)
        timed.words.append({(index ? u" "_qs : QString()) + words[index], start + double(index) * step,
                            start + double(index + 1) * step});
    return timed;
}

MeetingAnalysisInput meetingInput(QStringList attendees = {})
{
    MeetingAnalysisInput input;
    input.title = u"Roadmap review"_qs;
    // The microphone comes first, and the tests count on that order when they change tracks[1] or
    // expect mic.caf to be transcribed before sys.caf. The offset moves a track's file times onto
    // the meeting's clock.
    input.tracks = {{MeetingAudioTrack::microphone, u"mic.caf"_qs, 0}, {MeetingAudioTrack::system, u"sys.caf"_qs, 0.25}};
    input.localeIdentifier = u"en_US"_qs;
    input.attendees = std::move(attendees);
    return input;
}

// On the meeting's clock the system segments start at 1.25 and 8.25 and the microphone segment at
// 3, so a transcript sorted by time alternates between the tracks: system, microphone, system.
FakeSteps twoTrackSteps()
{
    FakeSteps steps;
    steps.tracks.insert(u"mic.caf"_qs, QList<MeetingTimedText>{said(u"I will draft the plan today"_qs, 3, 5)});
    steps.tracks.insert(u"sys.caf"_qs, QList<MeetingTimedText>{said(u"Budget numbers look fine"_qs, 1, 2.5),
                                                               said(u"Let us ship on Monday"_qs, 8, 10)});
    // Each span is wider than the speech it should label: 0.5 to 3 around the segment at 1 to 2.5,
    // and 7 to 11 around the one at 8 to 10.
    steps.voices = QList<MeetingSpeakerSpan>{{u"speaker-1"_qs, 0.5, 3}, {u"speaker-2"_qs, 7, 11}};
    return steps;
}

// Gives the code of an analysis failure, or nullopt when the run completes. Other exception types
// pass through and fail the calling test, so they can't be mistaken for success.
template <typename F>
std::optional<MeetingAnalysisError> analysisError(F run)
{
    try {
        run();
    } catch (const Failure<MeetingAnalysisError>& failure) {
        return failure.code();
    }
    return std::nullopt;
}

const QString kMicrophoneWarning =
    u"The microphone track could not be transcribed. Notes use the audio that was available."_qs;
const QString kOverlapWarning = u"Some overlapping or brief speech could not be assigned to a speaker."_qs;
const QString kDownloadWarning =
    u"Download the speaker model and process this recording again to distinguish voices."_qs;

} // namespace

TEST(AnalysisPipeline, TwoTracksGiveTimedSpeakersProgressAndNotes)
{
    FakeSteps steps = twoTrackSteps();
    QList<MeetingAnalysisProgress> reports;
    const MeetingAnalysisResult result = MeetingAnalysisPipeline::analyze(
        steps, meetingInput(), [&](const MeetingAnalysisProgress& p) { reports.append(p); }, {});

    // With two tracks, transcribing shows 0 and then 0.5, without a closing 1.0. In the two later
    // phases the 0.0 comes from the pipeline and the other fractions from the fake.
    EXPECT_EQ(reports, (QList<MeetingAnalysisProgress>{{Phase::transcribing, 0.0},
                                                       {Phase::transcribing, 0.5},
                                                       {Phase::detectingSpeakers, 0.0},
                                                       {Phase::detectingSpeakers, 0.5},
                                                       {Phase::detectingSpeakers, 1.0},
                                                       {Phase::summarizing, 0.0},
                                                       {Phase::summarizing, 0.5},
                                                       {Phase::summarizing, 1.0}}));
    ASSERT_EQ(result.transcript.size(), 3);
    EXPECT_EQ(result.transcript[0].start, 1.25); // a word 1.0 s into the system file at offset 0.25
    EXPECT_EQ(result.transcript[0].speakerID, u"speaker-1"_qs);
    // The microphone's speaker comes from the track and not from the separated voices; it is there
    // even when no speaker model is installed.
    EXPECT_EQ(result.transcript[1].speakerID, u"you"_qs);
    EXPECT_EQ(result.transcript[2].speakerID, u"speaker-2"_qs);
    // Speakers are ordered by their ID, not by when they first speak: "you" speaks second here but
    // is listed last.
    EXPECT_EQ(result.speakers, (QList<MeetingSpeaker>{{u"speaker-1"_qs, u"Speaker 1"_qs},
                                                      {u"speaker-2"_qs, u"Speaker 2"_qs},
                                                      {u"you"_qs, u"You"_qs}}));
    EXPECT_TRUE(result.summary);
    EXPECT_FALSE(result.summaryUnavailableReason);
    EXPECT_EQ(result.warnings, QStringList{u"notes warning"_qs});
    EXPECT_EQ(steps.separations, QList<std::optional<int>>{std::nullopt}); // no attendees, no maximum
}

// Separates errors that end the run from those that cost a single track. The list of transcribed
// paths shows at which track a run stopped.
TEST(AnalysisPipeline, TrackFailuresAndTimingEndTheRunOrBecomeWarnings)
{
    // Both files can be read but hold no text, which must give noSpeech and not unreadableAudio.
    const auto silent = [] {
        FakeSteps steps;
        steps.tracks.insert(u"mic.caf"_qs, QList<MeetingTimedText>{});
        steps.tracks.insert(u"sys.caf"_qs, QList<MeetingTimedText>{});
        return steps;
    };
    struct Case {
        const char* name;
        std::function<void(FakeSteps&, MeetingAnalysisInput&)> change;
        std::optional<MeetingAnalysisError> error;
        QStringList transcribed;
    };
    // Both offset cases expect mic.caf to have been transcribed already, so a track's timing is
    // checked when its turn comes and not for all tracks up front.
    const QList<Case> cases{
        {"a negative offset on the second track", [](FakeSteps&, MeetingAnalysisInput& input) {
             input.tracks[1].offset = -0.5;
         }, MeetingAnalysisError::invalidTiming, {u"mic.caf"_qs}},
        {"an infinite offset on the second track", [](FakeSteps&, MeetingAnalysisInput& input) {
             // Infinity is not below zero, so a check for negative offsets alone would let it
             // through.
             input.tracks[1].offset = std::numeric_limits<double>::infinity();
         }, MeetingAnalysisError::invalidTiming, {u"mic.caf"_qs}},
        {"both tracks unreadable", [](FakeSteps& steps, MeetingAnalysisInput&) { steps.tracks.clear(); },
         MeetingAnalysisError::unreadableAudio, {u"mic.caf"_qs, u"sys.caf"_qs}},
        {"no tracks", [](FakeSteps&, MeetingAnalysisInput& input) { input.tracks.clear(); },
         MeetingAnalysisError::unreadableAudio, {}},
        {"both tracks silent", [&](FakeSteps& steps, MeetingAnalysisInput&) { steps = silent(); },
         MeetingAnalysisError::noSpeech, {u"mic.caf"_qs, u"sys.caf"_qs}},
        {"an unsupported language at the first track", [](FakeSteps& steps, MeetingAnalysisInput&) {
             // Thrown from the first track, this must stop the run before sys.caf, unlike the
             // plain KorvelError of a missing path.
             steps.tracks[u"mic.caf"_qs] = std::make_exception_ptr(
                 Failure<MeetingAnalysisError>(MeetingAnalysisError::speechUnavailable));
         }, MeetingAnalysisError::speechUnavailable, {u"mic.caf"_qs}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSteps steps = twoTrackSteps();
        MeetingAnalysisInput input = meetingInput();
        c.change(steps, input);
        EXPECT_EQ(analysisError([&] { MeetingAnalysisPipeline::analyze(steps, input, {}, {}); }), c.error);
        EXPECT_EQ(steps.transcribedPaths, c.transcribed);
        // None of these failures may reach the notes step.
        EXPECT_TRUE(steps.requests.isEmpty());
    }

    // One unreadable track out of two is not fatal: the two system segments remain, and the
    // track's warning comes ahead of the one from the notes.
    FakeSteps steps = twoTrackSteps();
    steps.tracks.remove(u"mic.caf"_qs);
    const MeetingAnalysisResult result = MeetingAnalysisPipeline::analyze(steps, meetingInput(), {}, {});
    EXPECT_EQ(result.transcript.size(), 2);
    EXPECT_EQ(result.warnings, (QStringList{kMicrophoneWarning, u"notes warning"_qs}));
}

TEST(AnalysisPipeline, VoicesWarningsAndSpeakerNames)
{
    {
        SCOPED_TRACE("speaker model missing");
        FakeSteps steps = twoTrackSteps();
        steps.modelInstalled = false;
        const MeetingAnalysisResult result = MeetingAnalysisPipeline::analyze(steps, meetingInput(), {}, {});
        EXPECT_TRUE(steps.separations.isEmpty());
        EXPECT_EQ(result.warnings, (QStringList{kDownloadWarning, u"notes warning"_qs}));
        // Without separated voices the microphone segment keeps its speaker and the system
        // segments have none, so having an ID must match being on the microphone track.
        for (const MeetingTranscriptSegment& segment : result.transcript)
            EXPECT_EQ(segment.speakerID.has_value(), segment.track == MeetingAudioTrack::microphone);
    }
    {
        SCOPED_TRACE("one system segment left without a voice: the overlap warning once");
        FakeSteps steps = twoTrackSteps();
        // No span reaches the segment at 8 to 10 s, so it stays without a speaker.
        steps.voices = QList<MeetingSpeakerSpan>{{u"speaker-1"_qs, 0.5, 3}};
        const MeetingAnalysisResult result = MeetingAnalysisPipeline::analyze(steps, meetingInput(), {}, {});
        EXPECT_EQ(result.warnings, (QStringList{kOverlapWarning, u"notes warning"_qs}));
    }
    {
        SCOPED_TRACE("separation fails");
        FakeSteps steps = twoTrackSteps();
        steps.voices = std::make_exception_ptr(KorvelError(u"engine failed"_qs));
        const MeetingAnalysisResult result = MeetingAnalysisPipeline::analyze(steps, meetingInput(), {}, {});
        EXPECT_EQ(result.warnings.first(),
                  u"Voices could not be separated. The meeting audio transcript is available without speaker labels."_qs);
        // The second warning is the one from the notes. The unlabelled system segments add no
        // overlap warning when separation itself failed.
        EXPECT_EQ(result.warnings.size(), 2);
    }
    {
        SCOPED_TRACE("twelve voices in plain string order, a declined attendee counted but not offered");
        FakeSteps steps;
        QList<MeetingTimedText> texts;
        QList<MeetingSpeakerSpan> spans;
        // Voice 1 speaks from 20 to 24 s inside a span of 19 to 25, and voice 2's span starts only
        // at 39, so each text matches exactly one voice. Going past nine is needed to tell string
        // order from numeric order.
        for (int voice = 1; voice <= 12; ++voice) {
            const double start = voice * 20.0;
            texts.append(said(u"Voice number %1 reports progress on the plan"_qs.arg(voice), start, start + 4));
            spans.append({u"speaker-%1"_qs.arg(voice), start - 1, start + 5});
        }
        steps.tracks.insert(u"sys.caf"_qs, texts);
        steps.tracks.insert(u"mic.caf"_qs, QList<MeetingTimedText>{said(u"Thanks all for joining"_qs, 1, 3)});
        steps.voices = spans;
        MeetingAnalysisInput input = meetingInput({u"Dana"_qs, u"Eli"_qs});
        input.tracks[1].offset = 0;
        input.declinedAttendees = {u"Eli"_qs};
        const MeetingAnalysisResult result = MeetingAnalysisPipeline::analyze(steps, input, {}, {});
        QStringList ids;
        for (const MeetingSpeaker& speaker : result.speakers)
            ids.append(speaker.id);
        EXPECT_EQ(ids, (QStringList{u"speaker-1"_qs, u"speaker-10"_qs, u"speaker-11"_qs, u"speaker-12"_qs,
                                    u"speaker-2"_qs, u"speaker-3"_qs, u"speaker-4"_qs, u"speaker-5"_qs,
                                    u"speaker-6"_qs, u"speaker-7"_qs, u"speaker-8"_qs, u"speaker-9"_qs, u"you"_qs}));
        // Two attendees give a maximum of 2, with Eli counted although declined. The fake ignores
        // the limit, and all twelve voices still reach the result.
        EXPECT_EQ(steps.separations, QList<std::optional<int>>{2});
        for (const MeetingSpeaker& speaker : result.speakers)
            EXPECT_NE(speaker.name, u"Eli"_qs);
        ASSERT_EQ(steps.requests.size(), 1);
        // The notes request still carries the declined attendee; only the speaker names must leave
        // Eli out.
        EXPECT_EQ(steps.requests[0].attendees, (QStringList{u"Dana"_qs, u"Eli"_qs}));
    }
}

// Notes come last, so losing them must not lose the transcript and speakers already made.
// Cancellation is the exception, since it gives no result at all.
TEST(AnalysisPipeline, NotesFailuresKeepTheTranscript)
{
    {
        SCOPED_TRACE("the language model cannot serve the language");
        FakeSteps steps = twoTrackSteps();
        steps.unavailableReason = u"Notes need the local language model."_qs;
        const MeetingAnalysisResult result = MeetingAnalysisPipeline::analyze(steps, meetingInput(), {}, {});
        EXPECT_FALSE(result.summary);
        EXPECT_EQ(result.summaryUnavailableReason, u"Notes need the local language model."_qs);
        EXPECT_TRUE(steps.requests.isEmpty());
        // The notes step was skipped, so its usual warning is missing too, and the reason is not
        // repeated as a warning.
        EXPECT_TRUE(result.warnings.isEmpty());
        EXPECT_EQ(result.transcript.size(), 3);
    }
    {
        SCOPED_TRACE("the notes run fails");
        FakeSteps steps = twoTrackSteps();
        // The failure's own code does not reach the caller: the run returns normally, with a
        // general sentence as the reason.
        steps.notesFailure =
            std::make_exception_ptr(Failure<MeetingAnalysisError>(MeetingAnalysisError::invalidSummary));
        const MeetingAnalysisResult result = MeetingAnalysisPipeline::analyze(steps, meetingInput(), {}, {});
        EXPECT_FALSE(result.summary);
        EXPECT_EQ(result.summaryUnavailableReason,
                  u"The summary could not be created. Your transcript and recording are saved. You can try again."_qs);
        EXPECT_EQ(result.speakers.size(), 3);
    }
    {
        SCOPED_TRACE("a cancellation passes through unchanged");
        FakeSteps steps = twoTrackSteps();
        steps.notesFailure = std::make_exception_ptr(Cancelled());
        EXPECT_THROW(MeetingAnalysisPipeline::analyze(steps, meetingInput(), {}, {}), Cancelled);
        FakeSteps separating = twoTrackSteps();
        // Other separation errors turn into a warning, so this checks that the same handling does
        // not swallow a cancellation.
        separating.voices = std::make_exception_ptr(Cancelled());
        EXPECT_THROW(MeetingAnalysisPipeline::analyze(separating, meetingInput(), {}, {}), Cancelled);
    }
}
