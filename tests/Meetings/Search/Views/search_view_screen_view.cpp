#include "Core/Text/DrawnText.h"
#include "Meetings/Search/MeetingSearchModel.h"
#include "Meetings/Search/Views/MeetingSearchViewModel.h"
#include "tests/Meetings/LongTextMeeting.h"
#include "tests/Meetings/Search/SearchFixtures.h"
#include "tests/support/FakeMeetingStore.h"
#include "tests/support/QuickItems.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <gtest/gtest.h>

#include <string_view>

namespace korvel {
namespace {

// The first item of the tree named `name`; repeated items are found through the item tree.
QQuickItem* child(QQuickItem* root, const char* name)
{
    const QList<QQuickItem*> items = test::namedItems(root, QString::fromLatin1(name));
    return items.isEmpty() ? nullptr : items.first();
}

// Clicks the item's centre once the window has drawn a frame, so positioners have placed
// items that a change just made.
void click(QQuickView& window, QQuickItem* item)
{
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(test::nextFrame(window));
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
}

// The search window's content over `model` and `store`, shown at 1000 × 720.
void showSearchWindow(QQuickView& window, MeetingSearchModel& model, QObject& store)
{
    window.engine()->addImportPath(QStringLiteral("qrc:/"));
    window.setResizeMode(QQuickView::SizeRootObjectToView);
    window.setInitialProperties({{QStringLiteral("model"), QVariant::fromValue<QObject*>(&model)},
                                 {QStringLiteral("store"), QVariant::fromValue<QObject*>(&store)}});
    window.setSource(QUrl(QStringLiteral("qrc:/Korvel/Meetings/Search/MeetingSearchWindowRoot.qml")));
    ASSERT_EQ(window.status(), QQuickView::Ready) << window.errors().value(0).toString().toStdString();
    window.resize(1000, 720);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
}

// The search window's content on a fake store: type a word, pick a day in the calendar,
// open a result; the screenshot lands in the build folder for a look.
TEST(MeetingSearchViewScreen, TypePickADayAndOpenAHit)
{
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "the display tests need an X server";
    QStringList log;
    test::FakeMeetingStore store(log);
    MeetingRecord notes = test::notesMeeting(1, QStringLiteral("2026-03-10T15:00:00Z"));
    notes.systemFile = QStringLiteral("system.caf");
    store.library = {notes,
                     test::searchMeeting(2, QStringLiteral("Budget review <b>draft</b>"),
                                         QStringLiteral("2026-03-10T09:00:00Z"), {QStringLiteral("Ana Lima")}),
                     test::searchMeeting(3, QStringLiteral("Kickoff"), QStringLiteral("2026-03-02T09:00:00Z"))};
    ManualClock clock;
    ManualScheduler scheduler{clock};
    MeetingSearchModel model(scheduler, QString());
    model.update(store.library);
    const auto settle = [&] {
        scheduler.advance(seconds(0.13));
        return test::pumpUntil([&] { return !model.isSearching(); });
    };
    ASSERT_TRUE(settle());

    QQuickView window;
    ASSERT_NO_FATAL_FAILURE(showSearchWindow(window, model, store));
    QQuickItem* root = window.rootObject();
    auto* view = qobject_cast<MeetingSearchViewModel*>(
        root->property("searchView").value<QQuickItem*>()->property("view").value<QObject*>());
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->compact());
    EXPECT_DOUBLE_EQ(view->sidebarWidth(), 280.0);

    // Typing goes into the model's query.
    QQuickItem* field = child(root, "searchField");
    ASSERT_NE(field, nullptr);
    field->forceActiveFocus();
    for (const char key : std::string_view("budget"))
        QTest::keyClick(&window, key);
    EXPECT_EQ(model.query(), QStringLiteral("budget"));
    ASSERT_TRUE(settle());
    EXPECT_EQ(view->filters()->meetingCount(), 2);

    // Picking 10 March narrows the response to that day.
    EXPECT_EQ(view->calendar()->monthKey(), QStringLiteral("2026-03-01"));
    click(window, child(root, "day-2026-03-10"));
    EXPECT_TRUE(model.selectedDate().has_value());
    ASSERT_TRUE(settle());
    EXPECT_TRUE(test::pumpUntil([&] { return child(root, "openMeeting") != nullptr; }));

    // Folding a group hides its items and keeps the rows: the headers stay the same items.
    const QList<QQuickItem*> chevrons = test::namedItems(root, QStringLiteral("chevron"));
    const auto shown = std::find_if(chevrons.begin(), chevrons.end(), [](QQuickItem* item) { return item->isVisible(); });
    ASSERT_NE(shown, chevrons.end());
    const QPointer<QQuickItem> chevron = *shown;
    QList<QPointer<QQuickItem>> headers;
    for (QQuickItem* header : test::namedItems(root, QStringLiteral("openMeeting")))
        headers << header;
    click(window, chevron);
    EXPECT_EQ(view->timeline()->collapsedMeetings().size(), 1);
    EXPECT_TRUE(test::pumpUntil([&] {
        const QList<QQuickItem*> items = test::namedItems(root, QStringLiteral("items"));
        return std::count_if(items.begin(), items.end(), [](QQuickItem* item) { return !item->isVisible(); }) == 1;
    }));
    for (const QPointer<QQuickItem>& header : headers)
        EXPECT_TRUE(header);
    ASSERT_TRUE(chevron);
    click(window, chevron);

    // Opening the group's header shows its first hit in the sheet.
    click(window, child(root, "openMeeting"));
    ASSERT_TRUE(view->selection()->hasSelection());
    EXPECT_TRUE(test::pumpUntil([&] {
        auto* sheet = root->findChild<QObject*>(QStringLiteral("detailSheet"));
        return sheet && sheet->property("opened").toBool();
    }));
    ASSERT_TRUE(test::nextFrame(window)); // the opened sheet laid out and drawn
    const QImage shot = window.grabWindow();
    EXPECT_FALSE(shot.isNull());
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("meeting-search-view.png"));
    shot.save(path);
    std::cout << "Screenshot: " << path.toStdString() << std::endl;
}

// A meeting whose texts run to tens of thousands of characters: its results and the sheet of
// an opened one lay out no more of them than they can show.
TEST(MeetingSearchViewScreen, LongTextsAreDrawnCut)
{
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "the display tests need an X server";
    QStringList log;
    test::FakeMeetingStore store(log);
    store.library = {test::longTextMeeting()};
    ManualClock clock;
    ManualScheduler scheduler{clock};
    MeetingSearchModel model(scheduler, QString());
    model.update(store.library);
    model.setQuery(QStringLiteral("gamma"));
    const auto settle = [&] {
        scheduler.advance(seconds(0.13));
        return test::pumpUntil([&] { return !model.isSearching(); });
    };
    ASSERT_TRUE(settle());

    QQuickView window;
    ASSERT_NO_FATAL_FAILURE(showSearchWindow(window, model, store));
    QQuickItem* root = window.rootObject();
    ASSERT_TRUE(test::pumpUntil([&] { return child(root, "openMeeting") != nullptr; }));
    EXPECT_EQ(test::textsLongerThan(window.contentItem(), kDrawnTextLength + 200), QStringList());

    click(window, child(root, "openMeeting"));
    EXPECT_TRUE(test::pumpUntil([&] {
        auto* sheet = root->findChild<QObject*>(QStringLiteral("detailSheet"));
        return sheet && sheet->property("opened").toBool();
    }));
    ASSERT_TRUE(test::nextFrame(window)); // the opened sheet laid out and drawn
    EXPECT_EQ(test::textsLongerThan(window.contentItem(), kDrawnTextLength + 200), QStringList());
}

} // namespace
} // namespace korvel
