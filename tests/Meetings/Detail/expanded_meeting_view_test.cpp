// The meeting lists make only the rows in view; the expanded meeting's detail stays made while
// it is scrolled out of view, with what was opened and typed in it.
#include "tests/support/FakeMeetingStore.h"
#include "tests/support/QuickItems.h"
#include "tests/support/QuickView.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QQuickItem>
#include <QTest>

namespace korvel {
namespace {

constexpr int kMeetings = 30;
constexpr double kReviewStart = 700000000;

// The n-th record of one review, newest first, with one transcript turn: the library and the
// review's event card both list every one.
MeetingRecord weeklyReview(int n)
{
    MeetingEventContext event;
    event.title = QStringLiteral("Review %1").arg(n);
    event.calendarItemIdentifier = QStringLiteral("work/review.ics");
    event.calendarIdentifier = QStringLiteral("work");
    event.occurrenceStart = ReferenceDate{kReviewStart};
    MeetingRecord record;
    record.event = event;
    record.status = MeetingStatus::ready;
    record.startedAt = ReferenceDate{kReviewStart + 3600 - n * 60.0};
    record.duration = 1800;
    record.microphoneFile = kMeetingMicrophoneFileName;
    record.transcript = {MeetingTranscriptSegment{QStringLiteral("microphone-1"), std::nullopt,
                                                  QStringLiteral("We ship the cluster on Friday"), 0, 4,
                                                  MeetingAudioTrack::microphone}};
    return record;
}

// A list of meetings as a panel shows it: in a short Flickable, the real detail in its slot.
struct MeetingList {
    const char* name;
    const char* type;
    const char* needs; // what the section needs beyond the store and the detail
};

void PrintTo(const MeetingList& list, std::ostream* out) { *out << list.name; }

class ExpandedMeeting : public ::testing::TestWithParam<MeetingList> {
protected:
    void TearDown() override { EXPECT_TRUE(quick.warnings.isEmpty()) << quick.warnings.join(QLatin1Char('\n')).toStdString(); }

    QQuickItem* row(int n) const
    {
        for (QQuickItem* item : test::namedItems(view, QStringLiteral("meetingRow"))) {
            if (item->property("row").value<QObject*>()->property("title").toString() == QStringLiteral("Review %1").arg(n))
                return item;
        }
        return nullptr;
    }
    QQuickItem* find(QQuickItem* root, const char* name) const
    {
        const auto found = test::namedItems(root, QString::fromLatin1(name));
        return found.isEmpty() ? nullptr : found.front();
    }
    void scrollTo(double contentY)
    {
        view->setProperty("contentY", contentY);
        test::awaitFrame(quick.window);
    }

    QStringList log;
    test::FakeMeetingStore store{log};
    test::QuickView quick;
    QQuickItem* view = nullptr;
};

// The first meeting is expanded, its transcript shown and a spelling typed into the form of
// one of its turns; the list scrolls to its end, past every row made before, and back.
TEST_P(ExpandedMeeting, KeepsItsOpenViewAndTypedTextWhenScrolledAwayAndBack)
{
    QList<MeetingRecord> records;
    for (int n = 1; n <= kMeetings; ++n)
        records.append(weeklyReview(n));
    store.setRecords(records);
    const QByteArray source = QByteArray("import QtQuick\nimport Korvel.Meetings.Views\nimport Korvel.Meetings.Detail\n"
                                         "Flickable {\n  id: root\n  property QtObject store\n  property var event\n"
                                         "  width: 420; height: 500\n  contentHeight: section.height\n  ")
                              + GetParam().type + " {\n    id: section\n    width: 420\n    store: root.store\n    "
                              + GetParam().needs + "\n    detailView: Component { MeetingDetailView {} }\n  }\n}";
    view = quick.show(source,
                      {{QStringLiteral("store"), test::QuickView::object(&store)},
                       {QStringLiteral("event"), QVariant::fromValue(records.front().event)}},
                      {420, 500});
    ASSERT_TRUE(view) << quick.warnings.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(test::pumpUntil([&] { return row(1) && find(row(1), "openMeetingButton"); }));
    QMetaObject::invokeMethod(find(row(1), "openMeetingButton"), "clicked");
    QQuickItem* slot = nullptr;
    ASSERT_TRUE(test::pumpUntil([&] {
        slot = row(1) ? find(row(1)->parentItem(), "detailSlot") : nullptr;
        return slot && find(slot, "transcriptTab");
    }));
    const QPointer<QQuickItem> kept = slot;
    QMetaObject::invokeMethod(find(slot, "transcriptTab"), "clicked");
    ASSERT_TRUE(test::pumpUntil([&] { return find(slot, "turnRow"); }));
    QObject* menu = find(slot, "turnRow")->findChild<QObject*>(QStringLiteral("turnMenu"));
    ASSERT_TRUE(menu);
    QMetaObject::invokeMethod(menu, "open");
    QQuickItem* correct = nullptr;
    ASSERT_TRUE(test::pumpUntil([&] {
        correct = menu->findChild<QQuickItem*>(QStringLiteral("correctSpellingItem"));
        return correct && correct->isVisible();
    }));
    QMetaObject::invokeMethod(correct, "triggered");
    QMetaObject::invokeMethod(menu, "close");
    QQuickItem* field = nullptr;
    ASSERT_TRUE(test::pumpUntil([&] {
        field = find(quick.window.contentItem(), "heardField");
        return field && field->isVisible();
    }));
    field->forceActiveFocus();
    for (const char letter : QByteArrayLiteral("Kubernetes"))
        QTest::keyClick(&quick.window, letter);
    ASSERT_EQ(field->property("text").toString(), QStringLiteral("Kubernetes"));

    // Down to the last meeting: the rows between are let go as they leave the view.
    const double bottom = view->property("contentHeight").toDouble() - view->height();
    ASSERT_GT(bottom, 0);
    ASSERT_TRUE(test::pumpUntil([&] {
        scrollTo(view->property("contentHeight").toDouble() - view->height());
        return row(kMeetings) && !row(2);
    })) << "the list reaches its end and lets the rows above go";
    scrollTo(0);
    ASSERT_TRUE(test::pumpUntil([&] { return row(1) && row(2); }));

    EXPECT_TRUE(kept) << "the expanded meeting's detail stayed made";
    ASSERT_TRUE(find(row(1)->parentItem(), "transcriptView")) << "its transcript is still shown";
    field = find(quick.window.contentItem(), "heardField");
    ASSERT_TRUE(field) << "its spelling form is still open";
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("Kubernetes"));
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ExpandedMeeting,
    testing::Values(MeetingList{"Library", "MeetingLibrarySection", ""},
                    MeetingList{"EventCard", "MeetingEventSection", "event: root.event; calendarEvents: [root.event]"}),
    [](const testing::TestParamInfo<MeetingList>& info) { return std::string(info.param.name); });

} // namespace
} // namespace korvel
