#include "Core/NotificationCenter.h"
#include "Meetings/Brief/MeetingBrief.h"
#include "Meetings/Model/MeetingNotifications.h"
#include "tests/Meetings/Brief/BriefFixtures.h"
#include "tests/support/FakeMeetingStore.h"
#include "tests/support/QuickItems.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlError>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace korvel {
namespace {

using namespace test;

QString u(const char* text) { return QString::fromUtf8(text); }

// The brief panel in a window on the offscreen platform, over a fake store.
class BriefView : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine.addImportPath(QStringLiteral("qrc:/"));
        QObject::connect(&engine, &QQmlEngine::warnings, [this](const QList<QQmlError>& list) {
            for (const QQmlError& error : list)
                warnings << error.toString();
        });
    }
    void TearDown() override { EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString(); }

    void show(const MeetingBrief& brief)
    {
        QQmlComponent component(&engine);
        component.setData("import Korvel.Meetings.Brief\nMeetingBriefView { width: 320 }", QUrl());
        view.reset(qobject_cast<QQuickItem*>(component.beginCreate(engine.rootContext())));
        ASSERT_TRUE(view) << component.errorString().toStdString();
        view->setProperty("store", QVariant::fromValue(static_cast<QObject*>(&store)));
        view->setProperty("brief", QVariant::fromValue(brief));
        component.completeCreate();
        view->setParentItem(window.contentItem());
        window.resize(320, 600);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    QList<QQuickItem*> find(const char* name) const { return namedItems(view.get(), u(name)); }
    QStringList visibleTexts(const char* name) const
    {
        QStringList out;
        for (QQuickItem* item : find(name))
            if (item->isVisible())
                out << item->property("text").toString();
        return out;
    }

    QStringList log;
    FakeMeetingStore store{log};
    QStringList warnings;
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> view;
};

TEST_F(BriefView, OpenNotesPostsOnceAndTickingUsesTheActionsOwnMeeting)
{
    MeetingActionItem owned = actionItem(u("a1"));
    owned.owner = u("Ann");
    MeetingActionItem older = actionItem(u("b1"));
    older.dueText = u("Friday");
    const QList<MeetingRecord> records = {seriesMeeting(1, {owned}), seriesMeeting(8, {older})};
    MeetingBrief brief = *MeetingBrief::make(weeklySync(), records, kBriefNow);
    brief.points = {insight(u("p1"), u("<b>x</b>"))};

    QList<QVariant> opened;
    QObject context;
    NotificationCenter::shared().observe(kOpenMeetingNotification, &context,
                                         [&](const QVariant& object) { opened << object; });
    show(brief);

    EXPECT_EQ(visibleTexts("briefActionText"), (QStringList{u("Do a1"), u("Do b1")}));
    EXPECT_EQ(visibleTexts("briefActionDetail"), (QStringList{u("Ann"), u("Friday")}));
    EXPECT_TRUE(visibleTexts("briefTranscriptText").isEmpty());

    // The point's markup shows as its characters, as wide as the plain text.
    QQuickItem* point = find("briefPoint").value(0);
    ASSERT_TRUE(point);
    EXPECT_EQ(point->property("text").toString(), u("<b>x</b>"));
    const QFontMetricsF metrics(point->property("font").value<QFont>());
    EXPECT_GE(point->property("contentWidth").toReal(), metrics.horizontalAdvance(u("<b>x</b>")) - 1);

    QMetaObject::invokeMethod(find("briefOpenNotesButton").value(0), "clicked");
    QTest::qWait(20);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.front().value<QUuid>(), records[0].id);

    const auto ticks = find("briefCompleteButton");
    ASSERT_EQ(ticks.size(), 2);
    QMetaObject::invokeMethod(ticks[1], "clicked");
    EXPECT_EQ(store.calls, QStringList{u("toggleActionItem %1 b1").arg(store.title(records[1].id))});
}

TEST_F(BriefView, ABriefWithoutPointsOrActionsShowsTheTranscriptSentenceOnly)
{
    MeetingRecord record = seriesMeeting(1);
    record.summary.reset();
    show(*MeetingBrief::make(weeklySync(), {record}, kBriefNow));
    const QStringList sentence = visibleTexts("briefTranscriptText");
    ASSERT_EQ(sentence.size(), 1);
    EXPECT_TRUE(sentence.front().endsWith(u(" is ready to review."))) << sentence.front().toStdString();
    EXPECT_TRUE(find("briefPoint").isEmpty());
    EXPECT_TRUE(find("briefCompleteButton").isEmpty());
}

} // namespace
} // namespace korvel
