/*
 * Follows questions through the ask model: the meetings are prepared and ranked off the main
 * thread, the answerer is called, and the result is posted back and published. The tests hold a
 * request at a chosen point, either in the answerer until an outcome is released or in the
 * language identifier behind a gate, and then ask again, clear or destroy the model. Published
 * state changes only when the main thread handles events, so each check of a result pumps them
 * first. The number of identifier calls tells how often meetings were prepared.
 */
#include "Meetings/Questions/MeetingAskModel.h"
#include "tests/Meetings/Questions/AnswerFixtures.h"
#include "tests/Meetings/Questions/FakeLanguageIdentifier.h"
#include "tests/Meetings/Questions/QuestionFixtures.h"
#include "tests/Meetings/Questions/ScriptedAnswerer.h"
#include "tests/Meetings/Transcript/QStringPrinting.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <future>

using namespace korvel;
using AskModelState = MeetingAskModel::State;

namespace {

const QString kLocale = QStringLiteral("en_US");

// An ask model over a scripted answerer and one saved meeting; retrieval notes whether it
// ran on the main thread.
struct AskRun {
    // The test keeps its own shares of the answerer and the identifier, so it can steer and read
    // them while the model runs and after it is gone.
    std::shared_ptr<test::ScriptedAnswerer> answerer = std::make_shared<test::ScriptedAnswerer>();
    std::shared_ptr<test::FakeLanguageIdentifier> languages = std::make_shared<test::FakeLanguageIdentifier>();
    std::unique_ptr<MeetingAskModel> model =
        std::make_unique<MeetingAskModel>(answerer, languages);
    QList<MeetingRecord> records{test::pricingMeeting()};
    // Atomic because the identifier's hook writes it from whichever thread ranks, while the test
    // reads it on the main thread.
    std::atomic<bool> rankedOnMainThread{false};

    AskRun()
    {
        // The hook only ever sets the flag, so one call on the main thread is enough to be noticed
        // later. It captures `this`; the atomic member already keeps the run from being copied or
        // moved.
        languages->onIdentify = [this] {
            if (QThread::currentThread() == QCoreApplication::instance()->thread())
                rankedOnMainThread = true;
        };
    }
    void ask(const QString& question) { model->ask(question, records, kLocale); }
    // Lets every released request finish and deliver what it publishes.
    static void settle()
    {
        // The wait comes first because workers post their results before they finish; processing
        // events earlier could miss one. It has no time limit, so every gate and outcome a worker
        // waits for must be released beforehand.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
    }
};

// The cited passage repeats the answer as its text, so answers with different texts also differ in
// their citations.
MeetingAnswer answerCiting(const char* text, const QString& item)
{
    return MeetingAnswer{QString::fromUtf8(text), {test::answerPassage(item, QString::fromUtf8(text))}, false};
}

} // namespace

TEST(MeetingAskModel, ANewQuestionSupersedesTheRunningOne)
{
    AskRun run;
    // The question is trimmed before it is stored and passed on, so the outcome below is released
    // under the trimmed text.
    run.ask(u"  When do prices rise?\n"_qs);
    EXPECT_EQ(run.model->state(), AskModelState::answering);
    EXPECT_EQ(run.model->question(), u"When do prices rise?"_qs);
    // Makes sure the first question is already inside the answerer; otherwise the second might
    // replace a request that had not reached it.
    ASSERT_TRUE(run.answerer->waitUntilAsked(1));

    run.ask(u"Who sends the memo?"_qs);
    EXPECT_EQ(run.model->state(), AskModelState::answering) << "the second question shows at once";
    EXPECT_EQ(run.model->question(), u"Who sends the memo?"_qs);
    run.answerer->release(u"When do prices rise?"_qs, answerCiting("In June.", u"s1"_qs));
    // The worker posted the first answer before it took the second question.
    ASSERT_TRUE(run.answerer->waitUntilAsked(2));
    // Delivers the first answer to the model, so the checks below show that it was dropped and not
    // merely that it had yet to arrive.
    test::deliverPostedCalls();
    EXPECT_EQ(run.model->question(), u"Who sends the memo?"_qs) << "the late answer is dropped";
    EXPECT_EQ(run.model->state(), AskModelState::answering);

    const MeetingAnswer memo = answerCiting("Ana sends it.", u"a1"_qs);
    run.answerer->release(u"Who sends the memo?"_qs, memo);
    ASSERT_TRUE(test::pumpUntil([&] { return run.model->state() == AskModelState::answered; }));
    EXPECT_EQ(run.model->answer(), memo);
    EXPECT_EQ(run.model->question(), u"Who sends the memo?"_qs);
    // Stays attached until the test ends, so it also watches the rows being removed by the next
    // question, and a breach of the item model's contract aborts the test.
    QAbstractItemModelTester tester(run.model->sources(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(run.model->sources()->count(), 1);
    // The number shown counts from 1 as text, while source counts rows from 0 and gives nothing
    // past the end.
    EXPECT_EQ(run.model->sources()->value(0, "number"), u"1"_qs);
    EXPECT_EQ(run.model->source(0), memo.citations.front());
    EXPECT_EQ(run.model->source(1), std::nullopt);
    EXPECT_EQ(run.answerer->asked(), (QStringList{u"When do prices rise?"_qs, u"Who sends the memo?"_qs}));
    // The answerer's flag stays set once raised, so this covers both questions.
    EXPECT_FALSE(run.answerer->answeredOnMainThread());
    EXPECT_GT(run.languages->calls(), 0);
    EXPECT_FALSE(run.rankedOnMainThread);

    // A failure of the answerer reaches the card as its sentence.
    run.ask(u"Who decided?"_qs);
    // The answerer throws a text outcome as a MeetingQuestionFailure. Releasing it after the
    // question was asked works as well as before, since the answerer waits until there is an
    // outcome.
    run.answerer->release(u"Who decided?"_qs, u"The local language model is unavailable. Search still finds your meetings."_qs);
    ASSERT_TRUE(test::pumpUntil([&] { return run.model->state() == AskModelState::failed; }));
    EXPECT_EQ(run.model->sources()->count(), 0) << "a new question drops the last answer's sources";
    EXPECT_EQ(run.model->message(), u"The local language model is unavailable. Search still finds your meetings."_qs);
    EXPECT_EQ(run.model->question(), u"Who decided?"_qs);
}

TEST(MeetingAskModel, ClearingDuringRetrievalNeverCallsTheAnswerer)
{
    AskRun run;
    std::promise<void> entered;
    std::promise<void> gate;
    std::shared_future<void> opened = gate.get_future().share();
    // The identifier may be called more than once, and setting a promise a second time throws.
    std::once_flag once;
    // Replaces the hook of AskRun and holds retrieval at its first call until the gate opens.
    run.languages->onIdentify = [&] {
        std::call_once(once, [&] { entered.set_value(); });
        opened.wait();
    };
    run.ask(u"When do prices rise?"_qs);
    // Clearing must not start until the worker is inside retrieval, or the test would only show
    // that an unstarted request is dropped.
    ASSERT_EQ(entered.get_future().wait_for(std::chrono::seconds(60)), std::future_status::ready);

    run.model->clear();
    EXPECT_EQ(run.model->state(), AskModelState::idle);
    EXPECT_EQ(run.model->question(), QString());
    // Opened only after the clear, so retrieval resumes with its request already given up and must
    // stop before the answerer.
    gate.set_value();
    // The hook refers to locals of this test, so the worker has to be done with it before they go
    // out of scope.
    AskRun::settle();
    EXPECT_TRUE(run.answerer->asked().isEmpty());
    EXPECT_EQ(run.model->state(), AskModelState::idle);
}

// Without a model to answer, the question's words are searched for off the main thread and
// each meeting holding them is listed once, best first; the answerer is never asked.
TEST(MeetingAskModel, WithoutAModelTheQuestionsWordsFindTheirMeetings)
{
    // The message has two parts: the first sentence follows from the answerer's state, the second
    // from whether any meeting was found.
    const struct {
        const char* name;
        MeetingIntelligence state;
        const char* question;
        QStringList meetings; // titles of the sources, in order
        const char* message;
    } cases[] = {
        {"no server", MeetingIntelligence::unavailable, " Who sends the memo? ", {u"Zephyr sync"_qs},
         "No language-model server answered, so questions can’t be answered. These meetings hold the words of "
         "your question:"},
        {"no model", MeetingIntelligence::noModel, "When do prices rise?", {u"Zephyr sync"_qs, u"Pricing review"_qs},
         "The language-model server has no model, so questions can’t be answered. These meetings hold the words "
         "of your question:"},
        {"no match", MeetingIntelligence::unavailable, "Who feeds the kangaroos?", {},
         "No language-model server answered, so questions can’t be answered. No meeting holds the words of your "
         "question."},
    };
    for (const auto& c : cases) {
        AskRun run;
        // The second meeting keeps only the first transcript segment and no notes, so it can match
        // the question about prices but not the one about the memo. The empty meeting must not be
        // listed in any case.
        MeetingRecord pricing = test::pricingMeeting("2F7B3C4D-1111-4A5B-8C9D-0E1F2A3B4C5D", "Pricing review", 2000);
        pricing.transcript = {pricing.transcript.front()};
        pricing.summary.reset();
        run.records = {test::pricingMeeting(), pricing, test::emptyMeeting("9A8B7C6D-2222-4A5B-8C9D-0E1F2A3B4C5D", "Empty", 3000)};
        run.answerer->state = c.state;
        run.ask(QString::fromUtf8(c.question));
        // A search passes through the same answering state as a question to the model.
        EXPECT_EQ(run.model->state(), AskModelState::answering) << c.name;
        ASSERT_TRUE(test::pumpUntil([&] { return run.model->state() == AskModelState::searched; })) << c.name;
        EXPECT_EQ(run.model->question(), QString::fromUtf8(c.question).trimmed()) << c.name;
        EXPECT_EQ(run.model->message(), QString::fromUtf8(c.message)) << c.name;
        QStringList titles;
        for (int row = 0; row < run.model->sources()->count(); ++row)
            titles << run.model->source(row)->meetingTitle;
        EXPECT_EQ(titles, c.meetings) << c.name;
        EXPECT_EQ(run.model->answerText(), QString()) << c.name;
        EXPECT_TRUE(run.answerer->asked().isEmpty()) << c.name;
        EXPECT_FALSE(run.rankedOnMainThread) << c.name;
    }

    AskRun run;
    run.answerer->state = MeetingIntelligence::notEnabled;
    run.ask(u"Who sends the memo?"_qs);
    ASSERT_TRUE(test::pumpUntil([&] { return run.model->state() == AskModelState::searched; }));
    EXPECT_TRUE(run.model->showsSettingsLink());
    // The link follows the answerer's present state and not the one the search ran under: no
    // question is asked between the two checks.
    run.answerer->state = MeetingIntelligence::modelNotReady;
    EXPECT_FALSE(run.model->showsSettingsLink()) << "only a model that is off is mended in the settings";
}

TEST(MeetingAskModel, ALaterQuestionReusesTheMeetingsUntilOneChanges)
{
    AskRun run;
    // The outcome is released first so the answerer does not wait. The question is compared too,
    // so that the answered state of an earlier question cannot end the wait.
    const auto answered = [&](const QString& question) {
        run.answerer->release(question, answerCiting("In June.", u"s1"_qs));
        run.ask(question);
        return test::pumpUntil(
            [&] { return run.model->state() == AskModelState::answered && run.model->question() == question; });
    };
    ASSERT_TRUE(answered(u"When do prices rise?"_qs));
    // Asking adds no identifier calls of its own, as the equal count below shows, so a higher
    // count means that a meeting was prepared again.
    const int prepared = run.languages->calls();
    ASSERT_TRUE(answered(u"Who sends the memo?"_qs));
    EXPECT_EQ(run.languages->calls(), prepared) << "the unchanged meeting is not prepared again";

    // The meeting keeps its identity and only a text changes, so reuse must depend on the
    // contents.
    run.records.first().transcript.first().text = u"We raise prices by five percent."_qs;
    ASSERT_TRUE(answered(u"How much do prices rise?"_qs));
    EXPECT_GT(run.languages->calls(), prepared) << "the edited meeting is prepared again";

    const int beforeRelease = run.languages->calls();
    run.model->releasePreparedMeetings();
    // This question was answered before with the same records, so only the release can explain the
    // new calls.
    ASSERT_TRUE(answered(u"Who sends the memo?"_qs));
    EXPECT_GT(run.languages->calls(), beforeRelease) << "released meetings are prepared again";
}

TEST(MeetingAskModel, MeetingsPreparedAheadServeTheFirstQuestionOnce)
{
    const auto answered = [](AskRun& run, const QString& question) {
        run.answerer->release(question, answerCiting("In June.", u"s1"_qs));
        run.ask(question);
        return test::pumpUntil(
            [&] { return run.model->state() == AskModelState::answered && run.model->question() == question; });
    };

    AskRun ahead;
    ahead.model->prepareMeetings(ahead.records, kLocale);
    AskRun::settle();
    // The cost of preparing the one meeting once, which the cases below are measured against.
    const int oneRound = ahead.languages->calls();
    ASSERT_GT(oneRound, 0) << "the meetings are prepared before any question";
    ASSERT_TRUE(answered(ahead, u"When do prices rise?"_qs));
    EXPECT_EQ(ahead.languages->calls(), oneRound) << "the first question finds them ready";

    // A question asked while the preparation runs waits for it instead of preparing again.
    AskRun during;
    // Should an assertion end the test early, destroying the promise also makes the future ready,
    // so the worker held by the hook does not stay blocked. The hook keeps its own copy of the
    // future.
    std::promise<void> gate;
    std::shared_future<void> opened = gate.get_future().share();
    during.languages->onIdentify = [opened] { opened.wait(); };
    during.model->prepareMeetings(during.records, kLocale);
    // The preparation must be held inside the identifier before the question is asked, and the
    // gate opens only after it, so the two are certain to overlap.
    ASSERT_TRUE(test::pumpUntil([&] { return during.languages->calls() > 0; }));
    during.answerer->release(u"When do prices rise?"_qs, answerCiting("In June.", u"s1"_qs));
    during.ask(u"When do prices rise?"_qs);
    gate.set_value();
    ASSERT_TRUE(test::pumpUntil([&] { return during.model->state() == AskModelState::answered; }));
    EXPECT_EQ(during.languages->calls(), oneRound);

    // Nothing is prepared for questions the local language model cannot answer.
    AskRun unavailable;
    unavailable.answerer->state = MeetingIntelligence::notEnabled;
    unavailable.model->prepareMeetings(unavailable.records, kLocale);
    // Gives a preparation that was wrongly started the time to show up in the count.
    AskRun::settle();
    EXPECT_EQ(unavailable.languages->calls(), 0);
}

TEST(MeetingAskModel, ABlankQuestionChangesNothing)
{
    AskRun run;
    const MeetingAnswer june = answerCiting("In June.", u"s1"_qs);
    run.answerer->release(u"When do prices rise?"_qs, june);
    run.ask(u"When do prices rise?"_qs);
    ASSERT_TRUE(test::pumpUntil([&] { return run.model->state() == AskModelState::answered; }));
    // Attached after the first answer, so it counts only what the blank question causes.
    QSignalSpy changes(run.model.get(), &MeetingAskModel::stateChanged);

    run.ask(u" \n\t "_qs);
    // Without this wait, a request started by mistake could still be on its way when the checks
    // run.
    AskRun::settle();
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(run.model->answer(), june);
    EXPECT_EQ(run.answerer->asked().size(), 1);
}

TEST(MeetingAskModel, AModelGoneBeforeItsAnswerDropsIt)
{
    AskRun run;
    run.ask(u"When do prices rise?"_qs);
    ASSERT_TRUE(run.answerer->waitUntilAsked(1));
    // Destroying the model must not wait for its worker: the scripted answerer does not look at
    // the cancellation token and returns only after the release on the next line, so waiting here
    // would never end.
    run.model.reset();
    run.answerer->release(u"When do prices rise?"_qs, answerCiting("In June.", u"s1"_qs));
    AskRun::settle();
    // There is no state left to check; the test passes if the late answer finds no model to reach
    // and nothing crashes.
    SUCCEED();
}
