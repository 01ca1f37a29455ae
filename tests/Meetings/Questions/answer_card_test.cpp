/*
 * Shows the meeting answer card in a real QML window and checks what a user would see and click,
 * while a scripted answerer decides how a question ends. The fixture loads the card over an ask
 * model; a test asks, pumps events until the model reaches the awaited state, lets the view
 * settle, and then finds items by name to read their text and visibility. The order matters: an
 * item read before the view settles may still show the state before.
 */
#include "Meetings/Questions/MeetingAskModel.h"
#include "tests/Meetings/Questions/AnswerFixtures.h"
#include "tests/Meetings/Questions/FakeLanguageIdentifier.h"
#include "tests/Meetings/Questions/QuestionFixtures.h"
#include "tests/Meetings/Questions/ScriptedAnswerer.h"
#include "tests/Meetings/Transcript/QStringPrinting.h"
#include "tests/support/QuickItems.h"
#include "tests/support/QuickView.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

namespace korvel {
namespace {

using AskState = MeetingAskModel::State;

// The answer card in a window on the offscreen platform, over an ask model whose answers
// the test scripts.
class AnswerCard : public ::testing::Test {
protected:
    // The lambda counts into the fixture without a context object. That holds because
    // settingsOpened is declared before the model and so outlives it.
    void SetUp() override
    {
        QObject::connect(&model, &MeetingAskModel::settingsRequested, [this] { ++settingsOpened; });
        card = quick.show("import Korvel.Meetings.Questions\nMeetingAnswerCard { width: 380 }",
                          {{"model", quick.object(&model)}}, {380, 600});
        ASSERT_TRUE(card) << quick.warnings.join(QLatin1Char('\n')).toStdString();
    }
    void TearDown() override { EXPECT_TRUE(quick.warnings.isEmpty()) << quick.warnings.join(QLatin1Char('\n')).toStdString(); }

    // Takes the model to the answered state with `answer`. The outcome is released before the
    // question is asked, so the answerer finds it at once; both calls need the same text, since
    // outcomes are looked up by question. A failed assertion here leaves only this helper, and the
    // calling test goes on.
    void answerWith(const MeetingAnswer& answer)
    {
        answerer->release(u"Who sends the memo?"_qs, answer);
        model.ask(u"Who sends the memo?"_qs, {test::pricingMeeting()}, u"en_US"_qs);
        ASSERT_TRUE(test::pumpUntil([&] { return model.state() == AskState::answered; }));
        ASSERT_TRUE(quick.settle());
    }
    QList<QQuickItem*> named(const char* name) const { return test::namedItems(card, QString::fromLatin1(name)); }
    QQuickItem* one(const char* name) const
    {
        const auto found = named(name);
        return found.isEmpty() ? nullptr : found.front();
    }
    // An item that does not exist counts as not shown. With several items of one name only the
    // first is looked at, and isVisible is also false when a parent is hidden.
    bool shows(const char* name) const { return one(name) && one(name)->isVisible(); }

    test::UsEnglishDates dates;
    std::shared_ptr<test::ScriptedAnswerer> answerer = std::make_shared<test::ScriptedAnswerer>();
    int settingsOpened = 0;
    // Members are built in this order and destroyed in reverse: the answerer must come before the
    // model that takes it, and the view after the model, so the card goes before the object it is
    // bound to.
    MeetingAskModel model{answerer, std::make_shared<test::FakeLanguageIdentifier>()};
    test::QuickView quick;
    QQuickWindow& window = quick.window;
    QQuickItem* card = nullptr;
};

TEST_F(AnswerCard, IdleTakesNoSpace)
{
    EXPECT_FALSE(card->isVisible());
    // A hidden item can still report an implicit height, so both are checked.
    EXPECT_EQ(card->implicitHeight(), 0);
}

TEST_F(AnswerCard, ThreeSourcesOpenTheirOwnPassageAndCloseClears)
{
    // The three passages differ in what their titles can show: the first has a start of 125 s,
    // which reads 2:05, the second has no meeting title and falls back to "Meeting", and the third
    // has no speaker.
    MeetingQuestionPassage first = test::answerPassage(u"s1"_qs, u"We raise prices in June."_qs);
    first.start = 125;
    MeetingQuestionPassage second = test::answerPassage(u"s2"_qs, u"Ana sends the memo."_qs, MeetingQuestionPassage::Kind::transcript, u"You"_qs);
    second.meetingTitle.clear();
    MeetingQuestionPassage third = test::answerPassage(u"d1"_qs, u"Raise prices"_qs, MeetingQuestionPassage::Kind::decision, QString());
    answerWith(MeetingAnswer{u"Ana sends it on Friday."_qs, {first, second, third}, false});

    EXPECT_GT(card->implicitHeight(), 0);
    EXPECT_TRUE(shows("answerContent"));
    EXPECT_FALSE(shows("answerProgress"));
    EXPECT_TRUE(shows("answerFootnote"));
    EXPECT_EQ(one("answerText")->property("text").toString(), u"Ana sends it on Friday."_qs);
    const auto rows = named("answerSource");
    ASSERT_EQ(rows.size(), 3);
    QStringList titles;
    for (QQuickItem* title : named("answerSourceTitle"))
        titles << title->property("text").toString();
    EXPECT_EQ(titles, (QStringList{u"Zephyr sync · Mar 5, 2025 · 2:05 · Ben"_qs, u"Meeting · Mar 5, 2025 · You"_qs,
                                   u"Zephyr sync · Mar 5, 2025"_qs}));

    // The signal is declared in QML and has no C++ member to point to, so the spy takes its
    // signature as text.
    QSignalSpy opened(card, SIGNAL(open(int)));
    QTest::mouseClick(&window, Qt::LeftButton, {}, rows[1]->mapToScene(QPointF(20, 10)).toPoint());
    ASSERT_EQ(opened.count(), 1);
    // The index counts from zero, so a click on the second row gives 1, and the model turns that
    // back into the second passage.
    const int index = opened.front().front().toInt();
    EXPECT_EQ(index, 1);
    EXPECT_EQ(model.source(index), second);

    QTest::mouseClick(&window, Qt::LeftButton, {}, one("closeAnswer")->mapToScene(QPointF(11, 11)).toPoint());
    // The model is idle as soon as the click returns, while the card's visibility and height are
    // read only after the view has settled.
    EXPECT_EQ(model.state(), AskState::idle);
    ASSERT_TRUE(quick.settle());
    EXPECT_FALSE(card->isVisible());
    EXPECT_EQ(card->implicitHeight(), 0);
}

// Without a model the card lists the meetings that hold the question's words, without the
// footnote that an answer was written; the settings link shows only while the model is off.
TEST_F(AnswerCard, WithoutAModelTheMeetingsFoundAreListedWithoutTheFootnote)
{
    const struct {
        MeetingIntelligence state;
        bool link;
    } cases[] = {
        {MeetingIntelligence::notEnabled, true},
        {MeetingIntelligence::modelNotReady, false},
        {MeetingIntelligence::unavailable, false},
        {MeetingIntelligence::noModel, false},
    };
    for (const auto& c : cases) {
        answerer->state = c.state;
        model.ask(u"Who sends the memo?"_qs, {test::pricingMeeting()}, u"en_US"_qs);
        ASSERT_TRUE(test::pumpUntil([&] { return model.state() == AskState::searched; })) << int(c.state);
        ASSERT_TRUE(quick.settle());
        EXPECT_TRUE(shows("answerFailure"));
        EXPECT_EQ(one("answerMessage")->property("text").toString(), model.message());
        EXPECT_EQ(named("answerSource").size(), 1) << int(c.state);
        EXPECT_FALSE(shows("answerText"));
        EXPECT_FALSE(shows("answerFootnote")) << int(c.state);
        EXPECT_EQ(shows("answerSettingsLink"), c.link) << int(c.state);
        if (c.link) {
            // Emits the link's signal by name instead of clicking on it. The count is not reset
            // between cases, and 1 is right because a single case has the link.
            QMetaObject::invokeMethod(one("answerSettingsLink"), "clicked");
            EXPECT_EQ(settingsOpened, 1);
        }
        // The cases share one model and one card, so the model goes back to idle before the next
        // state is set.
        model.clear();
    }
}

} // namespace
} // namespace korvel
