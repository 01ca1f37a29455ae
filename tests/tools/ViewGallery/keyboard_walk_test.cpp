/*
 * Loads gallery views one at a time into a real window and checks how they behave under the
 * keyboard. A table gives each view's QML source and an expression that tells when its content is
 * there; both tests build the view, wait for that expression and then walk it with the Tab key.
 * The first test compares the walk with the view's controls, their order and their names, and with
 * the walk backwards. The second gives focus to each control of the walk in turn and measures the
 * visible focus ring against the clipping ancestors.
 */
#include "Rendering/Presentation/ReducedMotion.h"
#include "tools/ViewGallery/GallerySamples.h"
#include "tools/ViewGallery/ViewGallery.h"
#include "tests/support/KeyboardFocus.h"
#include "tests/support/KeyboardWalk.h"
#include "tests/support/QuickItems.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>
#include <memory>

namespace korvel {
namespace {

// A view of the gallery's sample data in a window of its own, with the keys.
struct WalkedView {
    // Leaves `item` null and the reasons in `warnings` when the source does not load, so a caller
    // must check `item` before it uses the view.
    explicit WalkedView(const QByteArray& source)
    {
        engine.addImportPath(QStringLiteral("qrc:/"));
        // Set before the component is created, because the sources call `Samples` in their
        // property bindings.
        engine.rootContext()->setContextProperty(QStringLiteral("Samples"), &samples);
        // Connected before creation too, so that warnings raised while the view is being built are
        // kept.
        QObject::connect(&engine, &QQmlEngine::warnings, [this](const QList<QQmlError>& list) {
            for (const QQmlError& error : list)
                warnings << error.toString();
        });
        QQmlComponent component(&engine);
        // The added imports end with a newline, so a source can go on with imports of its own
        // before its root object.
        component.setData("import QtQuick\nimport Korvel.Rendering.Design\n" + source, QUrl());
        item.reset(qobject_cast<QQuickItem*>(component.create()));
        if (!item) {
            warnings << component.errorString();
            return;
        }
        // This sets only the visual parent; the unique_ptr still owns the item.
        item->setParentItem(window.contentItem());
        // At least 200 either way, also for a view whose size is still 0: one of 340 by 120 opens
        // a window of 340 by 200.
        window.resize(int(std::max<qreal>(item->width(), 200)), int(std::max<qreal>(item->height(), 200)));
        window.show();
        window.requestActivate();
        // A window that does not become active is recorded as a failure, but the constructor
        // carries on.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // Whether `expression`, read on the view, holds.
    bool holds(const QString& expression)
    {
        // Evaluated with the view as scope object, so a bare name such as `entryCount` is looked
        // up as the view's own property. An expression that fails gives an invalid value, which
        // reads as false, so a mistyped one ends as a timeout in the caller.
        QQmlExpression read(engine.contextForObject(item.get()), item.get(), expression);
        return read.evaluate().toBool();
    }

    // The order of the members matters, as they are destroyed in reverse: the item goes before its
    // window and engine, and `samples`, which the engine's context holds by plain pointer, goes
    // last.
    gallery::GallerySamples samples{true};
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> item;
    QStringList warnings;
};

// Each view of the rail's panels and of Korvel's windows with the gallery's sample data, and
// what, read on the view, says its sample content has arrived.
const struct SampleView {
    const char* name;
    // One root object, with its own imports in front where needed; WalkedView adds the common
    // ones.
    const char* source;
    // A QML expression polled until it holds; "true" holds at the first look, for views that are
    // not waited for.
    const char* ready;
} kViews[] = {
    {"clipboard",
     "import Korvel.Modules.Clipboard\n"
     "ClipboardModuleView { width: 360; height: implicitHeight; store: Samples.clipboardStore(true) }",
     "entryCount > 0"},
    {"calculator",
     "import Korvel.Modules.Calculator\n"
     "CalculatorModuleView { width: 384; height: implicitHeight; store: Samples.calculatorStore('1 2 + 3') }",
     "true"},
    {"calculator history",
     "import Korvel.Modules.Calculator\n"
     "CalculatorModuleView { width: 384; height: implicitHeight; showsHistory: true\n"
     "    store: Samples.calculatorStore('1 + 2 = AC 3 × 4 =') }",
     "store.history.count === 2"},
    {"notes library",
     "import Korvel.Modules.Notes\n"
     "NotesModuleView { width: 360; height: 520; store: Samples.notesStore('library') }",
     "!loading"},
    {"note editor",
     "import Korvel.Modules.Notes\n"
     "NotesModuleView { width: 360; height: 520; store: Samples.notesStore('library')\n"
     "    detailId: loading ? '' : Samples.newestNoteId(store) }",
     "!loading && editing"},
    {"media",
     "import Korvel.Modules.Media\n"
     "MediaModuleView { width: 360; height: 520; store: Samples.mediaStore('artwork') }",
     "true"},
    {"media without a spectrum",
     "import Korvel.Modules.Media\n"
     "MediaModuleView { width: 360; height: 520; store: Samples.mediaStore('paused') }",
     "true"},
    {"file tray",
     "import Korvel.Modules.FileTray\n"
     "FileTrayModuleView { width: 360; height: 520; store: Samples.fileTrayStore('files') }",
     "fileCount > 0"},
    {"empty file tray",
     "import Korvel.Modules.FileTray\n"
     "FileTrayModuleView { width: 360; height: 520; store: Samples.fileTrayStore('empty') }",
     "true"},
    {"agenda",
     "import Korvel.Modules.Calendar\n"
     "CalendarModuleView { width: 360; height: 780; store: Samples.calendarStore('today')\n"
     "    searchMeetings: function() {} }",
     "!store.loading"},
    {"event detail",
     "import Korvel.Modules.Calendar\n"
     "CalendarModuleView { width: 360; height: 780; store: Samples.calendarStore('today')\n"
     "    detailId: Samples.eventWithAttendeesId(store) }",
     "!store.loading && showsDetail"},
    {"agenda not connected",
     "import Korvel.Modules.Calendar\n"
     "CalendarModuleView { width: 360; height: 620; store: Samples.calendarStore('disconnected') }",
     "!store.loading"},
    {"recorder",
     "import Korvel.Modules.Recorder\n"
     "RecorderModuleView { width: 360; height: implicitHeight; store: Samples.recorderStore(false) }",
     "true"},
    {"recordings",
     "import Korvel.Modules.Recorder\n"
     "RecorderModuleView { width: 360; height: implicitHeight; store: Samples.recorderStore(true)\n"
     "    Component.onCompleted: panel.selectSection('Library') }",
     "panel.rows.count > 0"},
    {"recording",
     "import Korvel.Modules.Recorder\n"
     "RecorderModuleView { width: 360; height: implicitHeight; store: Samples.recorderStore(true)\n"
     "    Component.onCompleted: { panel.selectSection('Library');\n"
     "        panel.openRecording('6F1C2A10-0000-4000-8000-000000000001') } }",
     "openDetailId.length > 0"},
    {"meetings",
     "import Korvel.Modules.Recorder\nimport Korvel.Meetings.Views\n"
     "RecorderModuleView { width: 360; height: implicitHeight; store: Samples.recorderStore(false)\n"
     "    meetingContent: Component { MeetingLibrarySection { store: Samples.meetingStore('library') } }\n"
     "    Component.onCompleted: panel.selectSection('Meetings') }",
     "panel.section === 'Meetings'"},
    {"meeting call offer",
     "import Korvel.Meetings.Views\n"
     "MeetingLibrarySection { width: 340; store: Samples.meetingStore('offer') }",
     "true"},
    {"reminders",
     "import Korvel.Modules.Reminders\n"
     "RemindersModuleView { width: 384; store: Samples.remindersView('Send the launch deck') }",
     "screen === 'list'"},
    {"meeting search",
     "import Korvel.Meetings.Search.Views\n"
     // Tall enough that the timeline shows every hit: the walk reads places once it ends.
     "MeetingSearchView { width: 1000; height: 1700; store: Samples.meetingStore('search')\n"
     "    model: Samples.searchModel(store, 'pricing') }",
     "true"},
    {"reminder review",
     "import Korvel.Meetings.Detail\n"
     "MeetingReminderReview { review: Samples.meetingReminderReview('connected') }",
     "true"},
};

// The part of `item` the scene shows: its bounds cut by every ancestor that clips.
QRectF shownPart(const QQuickItem* item)
{
    // Everything is compared in scene coordinates, as each ancestor has its own. For example, a
    // ring from x 10 to 110 under an ancestor that clips at 0 to 100 is shown from 10 to 100.
    QRectF shown = item->mapRectToScene(item->boundingRect());
    // The climb starts at the parent, so the item's own clip setting plays no part, and it goes on
    // to the root because clips add up.
    for (const QQuickItem* above = item->parentItem(); above; above = above->parentItem())
        if (above->clip())
            shown &= above->mapRectToScene(above->boundingRect());
    return shown;
}

QStringList described(const QList<QQuickItem*>& items)
{
    QStringList out;
    for (QQuickItem* item : items)
        out << test::describe(item);
    return out;
}

// Each view of the rail's panels and of Korvel's windows, walked with Tab and Shift+Tab: every
// control it shows is reached, in reading order, backwards in the reverse order, and every
// item reached has a name a screen reader can say.
TEST(KeyboardWalk, EveryControlIsReachedInReadingOrderWithAName)
{
    gallery::registerGalleryTypes();
    for (const auto& view : kViews) {
        SCOPED_TRACE(view.name);
        // Built anew for each view, so focus and window state from one walk cannot reach the next.
        WalkedView walked(view.source);
        ASSERT_TRUE(walked.item) << walked.warnings.join('\n').toStdString();
        // Walking earlier would judge a view whose sample rows are not there yet. A view that
        // never gets ready fails by itself, and the loop goes on to the others, while a view that
        // does not load ends the whole test.
        if (!test::pumpUntil([&] { return walked.holds(QString::fromUtf8(view.ready)); })) {
            ADD_FAILURE() << "the sample content does not arrive: " << view.ready;
            continue;
        }
        test::pumpFor(0);

        const QList<QQuickItem*> forward = test::tabWalk(walked.window, true);
        // Controls are collected from the view itself and not from the walk, so one that Tab skips
        // still shows up here.
        const QList<QQuickItem*> missing = test::unreached(test::keyboardControls(walked.item.get()), forward);
        EXPECT_TRUE(missing.isEmpty()) << "not reached:\n" << described(missing).join('\n').toStdString()
                                       << "\nreached:\n" << described(forward).join('\n').toStdString();
        EXPECT_TRUE(test::outOfReadingOrder(forward).isEmpty())
            << test::outOfReadingOrder(forward).join('\n').toStdString() << "\nreached:\n"
            << described(forward).join('\n').toStdString();
        // Trimmed, so a name made only of spaces counts as no name.
        for (QQuickItem* item : forward)
            EXPECT_FALSE(test::accessibleName(item).trimmed().isEmpty()) << test::describe(item).toStdString();

        QList<QQuickItem*> backward = test::tabWalk(walked.window, false);
        // Turned round to be comparable: if Tab meets A, B, C and Shift+Tab meets C, B, A, both
        // lists now read A, B, C.
        std::reverse(backward.begin(), backward.end());
        // Descriptions are compared in place of pointers, so a failure prints something readable.
        EXPECT_EQ(described(backward), described(forward)) << "Shift+Tab walks back the same way";
    }
}

// Every control the keys reach shows one focus ring, whole: no ancestor that clips (a swipe
// row, a list row, a scrolled list) cuts an edge of it.
TEST(KeyboardWalk, EveryFocusedControlShowsItsWholeRing)
{
    gallery::registerGalleryTypes();
    // Rings are judged at rest: with motion reduced no slide (a month coming into the meetings
    // calendar) moves a control while it is looked at.
    setSystemReducesMotion(true);
    // A shared_ptr runs its deleter even for a null pointer, so motion is set back on every way
    // out, including the early return of a failed ASSERT.
    const std::shared_ptr<void> motionBack(nullptr, [](void*) { setSystemReducesMotion(false); });
    for (const auto& view : kViews) {
        SCOPED_TRACE(view.name);
        WalkedView walked(view.source);
        ASSERT_TRUE(walked.item) << walked.warnings.join('\n').toStdString();
        ASSERT_TRUE(test::pumpUntil([&] { return walked.holds(QString::fromUtf8(view.ready)); }));
        test::pumpFor(0);
        // The walk is complete before the loop starts; from here each control is given focus
        // directly, without key presses.
        for (QQuickItem* control : test::tabWalk(walked.window, true)) {
            SCOPED_TRACE(test::describe(control).toStdString());
            // Qt Quick tells keyboard focus from other focus by the reason, and a ring tied to
            // keyboard focus would stay hidden with a different one.
            control->forceActiveFocus(Qt::TabFocusReason);
            ASSERT_TRUE(control->hasActiveFocus());
            ASSERT_TRUE(test::awaitFrame(walked.window));

            // Searched in the whole view and not just under the control, so a ring left showing on
            // another control is counted as well.
            QList<QQuickItem*> rings = test::namedItems(walked.item.get(), QStringLiteral("focusRing"));
            // isVisible also takes hidden ancestors into account, so rings inside hidden parts
            // drop out.
            rings.removeIf([](const QQuickItem* ring) { return !ring->isVisible(); });
            // Both no ring and several rings fail here, and the next control is still looked at.
            if (rings.size() != 1) {
                ADD_FAILURE() << rings.size() << " rings show";
                continue;
            }
            const QRectF ring = rings[0]->mapRectToScene(rings[0]->boundingRect());
            const QRectF shown = shownPart(rings[0]);
            // Half a unit of slack on each edge absorbs fractional positions: for a ring starting
            // at 10, a clip at 10.4 passes, as it widens to 9.9, while one at 10.6 widens only to
            // 10.1 and fails.
            EXPECT_TRUE(shown.adjusted(-0.5, -0.5, 0.5, 0.5).contains(ring))
                << "ring at (" << ring.left() << ", " << ring.top() << ", " << ring.right() << ", " << ring.bottom()
                << "), shown (" << shown.left() << ", " << shown.top() << ", " << shown.right() << ", "
                << shown.bottom() << ")";
        }
    }
}

} // namespace
} // namespace korvel
