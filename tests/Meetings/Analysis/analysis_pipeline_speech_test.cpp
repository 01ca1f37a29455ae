/*
 * Runs the whole meeting analysis on synthesized speech and checks who spoke and what was heard.
 * Two tracks are generated in a temporary folder, analyzed in one call, and the result is examined
 * from three sides: the list of speakers, the transcript segments of each track, and the missing
 * summary. Since real recognition is at work, the checks look for a few words and the set of
 * speakers, not for an exact transcript.
 */
#include "tests/Meetings/Analysis/LocalAnalysisParts.h"
#include "tests/support/SpeechFixture.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <set>

using namespace korvel;
using test::SpokenPiece;

// A two-track meeting through pocketsphinx and the signal-processing diarizer, without a
// language model: the user on the microphone, two other voices taking turns on the system
// track.
TEST(MeetingAnalysisPipelineOnRealParts, NamesTheUserAndTwoOtherVoicesAndKeepsTheMicrophoneWords)
{
    // Declared first so that it is destroyed last: the tracks, the diarizer's models and the
    // client's settings path all lie in this folder.
    QTemporaryDir dir;
    const QString microphone = test::makeSpeechTrack(
        dir.path(), QStringLiteral("microphone"),
        {{0.5, QStringLiteral("Please send the quarterly budget report to the marketing team before Friday.")},
         {14.0, QStringLiteral("Thank you everyone for joining the call today.")}},
        12.0);
    // The voices alternate awb, rms, awb, rms, so each comes back after the other has spoken. A
    // diarizer that took a returning voice for a new one would add a speaker-3, and one that
    // merged the two would lose speaker-2; both fail the checks below.
    const QString system = test::makeSpeechTrack(
        dir.path(), QStringLiteral("system"),
        {{6.0, QStringLiteral("I think the marketing numbers are a little higher than we planned."), QStringLiteral("awb")},
         {0.6, QStringLiteral("Yes, and we should also talk about hiring two more engineers this spring."),
          QStringLiteral("rms")},
         {6.0, QStringLiteral("The customer survey came back and most people liked the new design."),
          QStringLiteral("awb")},
         {0.6, QStringLiteral("Then we can ship the release at the end of the month as planned."),
          QStringLiteral("rms")}},
        1.0);
    // An empty path means there is no track to analyze, so the test stops here and not with a
    // confusing result later.
    ASSERT_FALSE(microphone.isEmpty());
    ASSERT_FALSE(system.isEmpty());

    MeetingLocalAnalysisSteps steps = test::localStepsWithoutLanguageModel(dir);
    const MeetingAnalysisInput input = test::planningMeeting(microphone, system);
    const MeetingAnalysisResult result =
        MeetingAnalysisPipeline::analyze(steps, input, [](const MeetingAnalysisProgress&) {}, {});

    // A set, so the order in which the speakers are listed does not matter.
    std::set<QString> speakers;
    for (const MeetingSpeaker& speaker : result.speakers)
        speakers.insert(speaker.id);
    EXPECT_EQ(speakers, (std::set<QString>{QStringLiteral("you"), QStringLiteral("speaker-1"), QStringLiteral("speaker-2")}));

    QStringList microphoneWords;
    std::set<QString> systemSpeakers;
    for (const MeetingTranscriptSegment& segment : result.transcript) {
        if (segment.track == MeetingAudioTrack::microphone) {
            // Lower case because the words looked for below are, so Friday is found however the
            // recognizer writes it.
            microphoneWords << segment.text.toLower();
            EXPECT_EQ(segment.speakerID, QStringLiteral("you"));
        } else if (segment.speakerID) {
            // Segments of the system track that have no speaker are passed over; those that have
            // one must name one of the two other voices.
            systemSpeakers.insert(*segment.speakerID);
        }
    }
    // Joined with spaces so that the last word of one segment does not run into the first of the
    // next.
    const QString heard = microphoneWords.join(u' ');
    // The first three words come from the first microphone sentence and "joining" from the second,
    // so both must have been heard. Other words may be misheard without failing the test.
    for (const char* word : {"budget", "marketing", "friday", "joining"})
        EXPECT_TRUE(heard.contains(QLatin1String(word))) << word << " missing from: " << heard.toStdString();
    EXPECT_EQ(systemSpeakers, (std::set<QString>{QStringLiteral("speaker-1"), QStringLiteral("speaker-2")}));
    EXPECT_FALSE(result.summary) << "no language model, no notes";
    // Without notes the result must say why there are none.
    EXPECT_TRUE(result.summaryUnavailableReason);
}
