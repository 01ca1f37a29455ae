/*
 * Runs name repair and topic suggestions against a scripted model server on the loopback
 * interface, then checks the results and the requests the server received. Name repair makes two
 * kinds of chat call: one shows numbered transcript lines and gets proposed fixes back, the other
 * shows a line before and after a fix and wants a yes. Tests that need a model build a LocalModel,
 * script the kChat replies in the order the calls will come, and only then call the code. Requests
 * are read back in that order, so index 0 is the model's first chat call.
 */
#include "Meetings/Analysis/MeetingNameRepair.h"
#include "Meetings/Analysis/MeetingTopicSuggestions.h"

#include "Platform/LanguageModel/HttpLanguageModelClient.h"

#include "tests/Meetings/Transcript/QStringPrinting.h"
#include "tests/support/LoopbackModelServer.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace korvel;
using korvel::test::LoopbackModelServer;
using Reply = LoopbackModelServer::Reply;

namespace {

using korvel::test::kChat;

// The local model on a loopback server, probed once so that it counts as available.
struct LocalModel {
    // Declared before the client, so it is destroyed after the struct has let go of the client
    // that talks to it.
    LoopbackModelServer server;
    QTemporaryDir dir;
    std::shared_ptr<HttpLanguageModelClient> client;

    // The time limit travels to the client through the settings file, next to the endpoint. Tests
    // that script a stalled reply pass 1, so the call gives up after about a second instead of 30.
    explicit LocalModel(double timeoutSeconds = 30)
    {
        const QString path = dir.filePath(u"language-model.json"_qs);
        test::writeFile(path, serializeJson(Json{{"endpoint", server.endpoint().toStdString()},
                                                 {"timeoutSeconds", timeoutSeconds}}));
        client = std::make_shared<HttpLanguageModelClient>(path);
        // This probe does not show up among the kChat requests, which lets the tests compare exact
        // request counts.
        client->freshState();
    }

    // Instructions are the first message of a chat request and the material is the second, so this
    // and prompt() read fixed positions. The index must be below the number of requests made,
    // which the test using them asserts first.
    QString system(qsizetype index) const
    {
        return toQString(server.requests(kChat).at(index).body["messages"][0]["content"].get<std::string>());
    }
    QString prompt(qsizetype index) const
    {
        return toQString(server.requests(kChat).at(index).body["messages"][1]["content"].get<std::string>());
    }
};

// Segment n runs from second n to n + 1 under the id "system-n", all on one track and by one
// speaker. Ids and times therefore differ between segments, and a whole-segment comparison notices
// a swapped or altered one.
QList<MeetingTranscriptSegment> segments(const QStringList& texts)
{
    QList<MeetingTranscriptSegment> list;
    for (qsizetype index = 0; index < texts.size(); ++index)
        list.append({u"system-%1"_qs.arg(index), u"speaker-1"_qs, texts[index], double(index), double(index) + 1,
                     MeetingAudioTrack::system});
    return list;
}

Json fix(int line, const char* correct, const char* written)
{
    return Json{{"line", line}, {"correct", correct}, {"written", written}};
}

// The transcripts below contain "slight" where "Slite" is meant; "Veeti" is there for a proposal
// that must be dropped.
const QStringList kNames{u"Slite"_qs, u"Veeti"_qs};

} // namespace

TEST(NameRepair, HeaderKeepsItsBounds)
{
    // 45 corrections and 70 names both exceed what the header takes, and the numbered texts show
    // which end was cut.
    MeetingVocabulary vocabulary;
    for (int index = 0; index < 45; ++index)
        vocabulary.corrections.append({u"heard%1"_qs.arg(index), u"Term%1"_qs.arg(index)});
    QStringList names;
    for (int index = 0; index < 70; ++index)
        names.append(u"N%1"_qs.arg(index));
    const QString text = MeetingNameRepair::header(QString(200, u'x'), names, vocabulary);
    const QStringList lines = text.split(u'\n');
    // Title, names, misheard terms, and the empty piece that split() yields after the closing line
    // break.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], u"Meeting title: "_qs + QString(150, u'x'));
    // Names are cut at the end: N0 to N59, the first 60, remain.
    EXPECT_TRUE(lines[1].endsWith(u"; N59"_qs));
    // Corrections are cut at the front instead: of heard0 to heard44 the first five are dropped,
    // which leaves the latest 40.
    EXPECT_TRUE(lines[2].startsWith(u"Misheard before: \"heard5\" for Term5; \"heard6\""_qs));
    EXPECT_TRUE(lines[2].endsWith(u"\"heard44\" for Term44"_qs));
    // Without corrections the misheard line disappears altogether, while the title and names lines
    // stay even when empty.
    EXPECT_EQ(MeetingNameRepair::header({}, {}, {}), u"Meeting title: \nNames and terms: \n"_qs);
    // Six characters cost 60 / 33 + 4 = 5, since the integer division gives 1.
    EXPECT_EQ(MeetingNameRepair::lineCost(u"1: abc"_qs), 6 * 10 / 33 + 4);
}

TEST(NameRepair, ProposesWithinTheChunkAndAppliesOnlyConfirmedFixes)
{
    LocalModel model;
    const auto input = segments({u"Good morning."_qs, u"We moved the specs into slight."_qs, u"See you."_qs});
    model.server.script(kChat, {Reply::answer(Json{{"fixes", Json::array({fix(0, "Slite", "Good"),
                                                                          fix(2, "Slite", "slight"),
                                                                          fix(4, "Veeti", "you")})}}),
                                Reply::answer(Json("  Yes.  "))});
    // The reply "  Yes.  " shows that spaces and a full stop around the word do not spoil a
    // confirmation.
    const auto result = MeetingNameRepair::correctedNames(*model.client, input, {}, kNames, u"Specs"_qs,
                                                          u"en_US"_qs, {});
    ASSERT_EQ(result.size(), 3);
    EXPECT_EQ(result[1].text, u"We moved the specs into Slite."_qs);
    EXPECT_EQ(result[0], input[0]);
    EXPECT_EQ(result[2], input[2]);

    // One proposing call and one confirmation: the two proposals out of range were dropped without
    // asking the model about them.
    ASSERT_EQ(model.server.requests(kChat).size(), 2);
    EXPECT_TRUE(model.system(0).startsWith(MeetingNameRepair::nameFixInstructions() + u"\n\n"_qs));
    // The title, names and lines are sent as they are, with the segments numbered from 1.
    EXPECT_EQ(model.prompt(0), u"Meeting title: Specs\nNames and terms: Slite; Veeti\nTranscript lines:\n"
                               "1: Good morning.\n2: We moved the specs into slight.\n3: See you."_qs);
    EXPECT_TRUE(model.system(1).startsWith(MeetingNameRepair::confirmationInstructions()));
    EXPECT_EQ(model.prompt(1), u"Meeting title: Specs\nNames and terms: Slite; Veeti\n"
                               "Transcript: We moved the specs into slight.\nCorrected: We moved the specs into Slite."_qs);
    EXPECT_FALSE(model.server.requests(kChat).at(0).body.contains("max_tokens"));
}

TEST(NameRepair, AnswersOtherThanYesConfirmNothing)
{
    // "nope yes" contains the word but does not begin with it, and an empty answer counts as a
    // refusal too.
    for (const char* answer : {"No", "Sure", "", "nope yes"}) {
        SCOPED_TRACE(answer);
        LocalModel model;
        const auto input = segments({u"We moved the specs into slight."_qs});
        model.server.script(kChat, {Reply::answer(Json{{"fixes", Json::array({fix(1, "Slite", "slight")})}}),
                                    Reply::answer(Json(answer))});
        EXPECT_EQ(MeetingNameRepair::correctedNames(*model.client, input, {}, kNames, {}, u"en_US"_qs, {}), input);
    }
    LocalModel model;
    const auto input = segments({u"We moved the specs into slight."_qs});
    // The accepting counterpart: case does not matter and words may follow the yes. Without it the
    // loop above would also pass if no fix were ever applied.
    model.server.script(kChat, {Reply::answer(Json{{"fixes", Json::array({fix(1, "Slite", "slight")})}}),
                                Reply::answer(Json("YES, that is right"))});
    EXPECT_NE(MeetingNameRepair::correctedNames(*model.client, input, {}, kNames, {}, u"en_US"_qs, {}), input);
}

TEST(NameRepair, GatesAndAServerThatGoesAwayReturnTheInput)
{
    {
        SCOPED_TRACE("nothing to look for, or no segments: no call");
        LocalModel model;
        const auto input = segments({u"We moved the specs into slight."_qs});
        // Both the vocabulary and the name list are empty here; the second call has names but no
        // segments.
        EXPECT_EQ(MeetingNameRepair::correctedNames(*model.client, input, {}, {}, {}, u"en_US"_qs, {}), input);
        EXPECT_TRUE(MeetingNameRepair::correctedNames(*model.client, {}, {}, kNames, u"T"_qs, u"en_US"_qs, {})
                        .isEmpty());
        EXPECT_TRUE(model.server.requests(kChat).isEmpty());
    }
    {
        SCOPED_TRACE("the model unavailable: a learned correction is not applied either");
        QTemporaryDir dir;
        const QString path = dir.filePath(u"language-model.json"_qs);
        // The endpoint names a port on which nothing listens, so the probe below finds no server.
        test::writeFile(path, serializeJson(Json{{"endpoint", u"http://127.0.0.1:%1/v1"_qs
                                                                  .arg(LoopbackModelServer::unusedPort())
                                                                  .toStdString()}}));
        HttpLanguageModelClient client(path);
        client.freshState();
        MeetingVocabulary vocabulary;
        // This correction matches the segment word for word, yet it is only a candidate that the
        // model would have to confirm.
        vocabulary.corrections.append({u"slight"_qs, u"Slite"_qs});
        const auto input = segments({u"We moved the specs into slight."_qs});
        EXPECT_EQ(MeetingNameRepair::correctedNames(client, input, vocabulary, kNames, {}, u"en_US"_qs, {}), input);
    }
    {
        SCOPED_TRACE("the server stops answering after the first chunk");
        // By lineCost a line of some 130 characters costs 43 or more, so the 80 lines come to
        // about 3,500, far more than the short transcripts of the other tests.
        LocalModel model(1);
        QStringList texts;
        for (int index = 0; index < 80; ++index)
            texts.append(u"Line %1 says the specs moved into slight, with a long tail of words about the roadmap "
                         "and the quarterly planning that follows it."_qs.arg(index));
        const auto input = segments(texts);
        // The first reply proposes a valid fix and the next request gets no answer. The result
        // must equal the input, so work already done is discarded rather than returned in part.
        model.server.script(kChat, {Reply::answer(Json{{"fixes", Json::array({fix(1, "Slite", "slight")})}}),
                                    Reply::stalled()});
        EXPECT_EQ(MeetingNameRepair::correctedNames(*model.client, input, {}, kNames, {}, u"en_US"_qs, {}), input);
        // No retry and no further request follow the one that timed out.
        EXPECT_EQ(model.server.requests(kChat).size(), 2);
    }
}

TEST(TopicSuggestions, PromptBoundsTidyingAndFailures)
{
    MeetingSummary summary;
    summary.sections = {{u"s"_qs, u"Pricing"_qs, {}}};
    // Seven overview points and six decisions are given; the prompt takes the first five and the
    // first four, after the section titles.
    for (int index = 0; index < 7; ++index)
        summary.overview.append({u"o"_qs, u"Overview %1"_qs.arg(index), {}});
    for (int index = 0; index < 6; ++index)
        summary.decisions.append({u"d"_qs, u"Decision %1"_qs.arg(index), {}});
    EXPECT_EQ(MeetingTopicSuggestions::prompt(u"Apollo sync"_qs, summary),
              u"Meeting title: Apollo sync\nNotes:\nPricing\nOverview 0\nOverview 1\nOverview 2\nOverview 3\n"
              "Overview 4\nDecision 0\nDecision 1\nDecision 2\nDecision 3"_qs);
    MeetingSummary longNotes;
    // The notes are cut to 3000 characters and the title to 150, each on its own, so a long title
    // takes nothing from the notes.
    longNotes.sections = {{u"s"_qs, QString(4000, u'n'), {}}};
    EXPECT_EQ(MeetingTopicSuggestions::prompt(QString(200, u't'), longNotes),
              u"Meeting title: "_qs + QString(150, u't') + u"\nNotes:\n"_qs + QString(3000, u'n'));
    EXPECT_TRUE(MeetingTopicSuggestions::instructions(u"de_DE"_qs).contains(u"Write topics in German. The notes"_qs));

    LocalModel model;
    // Three replies for the three calls below: one to tidy, one to shorten, one server error.
    model.server.script(kChat, {Reply::answer(Json{{"topics", Json::array({"  Apollo \n", "   "})}}),
                                Reply::answer(Json{{"topics", Json::array({std::string(70, 'x'), std::string(70, 'x')})}}),
                                Reply::json(Json{{"error", {{"code", 500}, {"message", "boom"}}}}, 500)});
    // Topics are trimmed, and one that is blank after trimming is dropped.
    EXPECT_EQ(MeetingTopicSuggestions::suggestTopics(*model.client, u"Apollo"_qs, summary, u"en_US"_qs, {}),
              QStringList{u"Apollo"_qs});
    // Each topic is cut to 60 characters, and equal topics are not merged.
    EXPECT_EQ(MeetingTopicSuggestions::suggestTopics(*model.client, u"Apollo"_qs, summary, u"en_US"_qs, {}),
              QStringList({QString(60, u'x'), QString(60, u'x')}));
    // An error reply from a reachable server gives an empty list, whereas the stalled server at
    // the end gives no value at all. Callers can tell the two apart, so keep them distinct.
    EXPECT_EQ(MeetingTopicSuggestions::suggestTopics(*model.client, u"Apollo"_qs, summary, u"en_US"_qs, {}),
              QStringList{});
    const auto requests = model.server.requests(kChat);
    const Json schema = requests.at(0).body.at("response_format").at("json_schema").at("schema");
    EXPECT_EQ(schema["properties"]["topics"]["minItems"], 1);
    EXPECT_EQ(schema["properties"]["topics"]["maxItems"], 2);

    LocalModel gone(1);
    gone.server.script(kChat, {Reply::stalled()});
    EXPECT_EQ(MeetingTopicSuggestions::suggestTopics(*gone.client, u"Apollo"_qs, summary, u"en_US"_qs, {}),
              std::nullopt);
}

TEST(NameRepair, AtMostFortyConfirmationsAndNoCallOnceCancelled)
{
    MeetingVocabulary vocabulary;
    vocabulary.corrections.append({u"slight"_qs, u"Slite"_qs});
    QStringList texts;
    // By lineCost these lines cost about 15 each, some 700 together, and they fit one proposing
    // request.
    for (int index = 0; index < 45; ++index)
        texts.append(u"Team %1 moved the specs into slight."_qs.arg(index));
    const auto input = segments(texts);

    LocalModel model;
    // The model proposes nothing, so the confirmations come from the learned correction alone,
    // which matches all 45 lines. Two replies are scripted for 41 requests, so the test relies on
    // the server to keep answering after the list is used up.
    model.server.script(kChat, {Reply::answer(Json{{"fixes", Json::array()}}), Reply::answer(Json("no"))});
    EXPECT_EQ(MeetingNameRepair::correctedNames(*model.client, input, vocabulary, kNames, {}, u"en_US"_qs, {}), input);
    // One proposing call plus 40 confirmations; the last five candidates are left unasked and
    // their lines unchanged.
    EXPECT_EQ(model.server.requests(kChat).size(), 1 + 40);

    LocalModel cancelledModel;
    CancellationSource cancellation;
    // Cancelled before the call starts, so even the first proposing request must not go out.
    cancellation.cancel();
    EXPECT_EQ(MeetingNameRepair::correctedNames(*cancelledModel.client, input, vocabulary, kNames, {}, u"en_US"_qs,
                                                cancellation.token()),
              input);
    EXPECT_TRUE(cancelledModel.server.requests(kChat).isEmpty());
}
