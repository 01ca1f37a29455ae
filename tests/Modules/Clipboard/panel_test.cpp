/*
 * Checks the clipboard panel at three levels: plain rule functions called with literal values,
 * those rules driven against a real store, and the QML view loaded in a window. The store tests
 * copy texts through the fixture, then call settle() before reading anything a query, filter or
 * page load changes. ClipboardPanelView builds one window over a three-entry history and waits
 * until the search field has focus, so its tests can send keys at once. The view tests read
 * results back through QML properties and by walking the item tree.
 */
#include "ClipboardFixture.h"
#include "tests/support/QuickItems.h"

#include "Modules/Clipboard/ClipboardPanelRules.h"
#include "Modules/Clipboard/ClipboardThumbnailCache.h"
#include "Rendering/Presentation/ReducedMotion.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>

namespace korvel::test {
namespace {

using namespace clipboard_panel;

// The table pins the order in which the count's wording is decided. Unloaded rows come first: 100
// loaded with more to come reads "100 SHOWN" even with the query "abc". With nothing left to load,
// a query gives FOUND, and without one the word is ITEM for exactly 1 and ITEMS for 0 or 2.
TEST(ClipboardPanelRules, CountTextsAndEmptyStates)
{
    // Each count reads right for none, one and many.
    const struct {
        int loaded;
        bool hasMore;
        const char* query;
        const char* text;
    } counts[] = {
        {100, true, "abc", "100 SHOWN"}, {1, true, "", "1 SHOWN"},  {3, false, "abc", "3 FOUND"},
        {1, false, "abc", "1 FOUND"},     {0, false, "", "0 ITEMS"}, {1, false, "", "1 ITEM"},
        {2, false, "", "2 ITEMS"},
    };
    for (const auto& count : counts)
        EXPECT_EQ(countText(count.loaded, count.hasMore, QString::fromUtf8(count.query)), QString::fromUtf8(count.text));

    // A query outranks the favourites filter: "x" with favourites on gives the search's message
    // and no glyph. The filter decides the text only when the query is empty.
    const struct {
        QString query;
        bool favourites;
        const char* title;
        const char* hint;
        bool glyph;
    } cases[] = {
        {"x", true, "Nothing found.", "Try another word, phrase, or filename.", false},
        {"", true, "Keep your favourites.", "Star the things you paste often. They’ll be waiting here.", true},
        {"", false, "Keep that thought.", "Text, links, files, images. Everything you copy, ready when you need it.",
         true},
    };
    for (const auto& c : cases) {
        const EmptyState state = emptyState(c.query, c.favourites);
        EXPECT_EQ(state.title, QString::fromUtf8(c.title));
        EXPECT_EQ(state.hint, QString::fromUtf8(c.hint));
        EXPECT_EQ(state.showsGlyph, c.glyph);
    }
}

// The kind decides how a path is shown, not the text's look: a File is cut to its last component,
// while a Text that happens to look like a path stays whole.
TEST(ClipboardPanelRules, RowsShowFileNamesAndLimitLinesByKind)
{
    EXPECT_EQ(displayText(ClipboardEntryKind::File, QStringLiteral("/home/sam/a/very/long/path/report.pdf")),
              QStringLiteral("report.pdf"));
    EXPECT_EQ(displayText(ClipboardEntryKind::Text, QStringLiteral("/not/a/file")), QStringLiteral("/not/a/file"));
    EXPECT_EQ(textLineLimit(ClipboardEntryKind::Text), 4);
    EXPECT_EQ(textLineLimit(ClipboardEntryKind::Link), 2);
}

// With nothing selected, a step in either direction lands on the first row, so Up works as an
// entry into the list too. At the ends a step keeps the id it has instead of wrapping round or
// clearing it.
TEST(ClipboardPanelRules, SelectionStepsFromNothingAndStaysInsideTheList)
{
    const std::vector<qint64> ids = {7, 8, 9};
    EXPECT_EQ(moveSelection(ids, std::nullopt, 1, false).selected, 7);
    EXPECT_EQ(moveSelection(ids, std::nullopt, -1, false).selected, 7);
    EXPECT_EQ(moveSelection(ids, 7, -1, false).selected, 7);
    EXPECT_EQ(moveSelection(ids, 9, 1, false).selected, 9);
    // An empty list has no row to select, even when more entries could be loaded.
    EXPECT_FALSE(moveSelection({}, std::nullopt, 1, true).selected);
    EXPECT_EQ(keptSelection(ids, 8), 8);
    EXPECT_EQ(keptSelection(ids, 42), 7) << "a deleted selection moves to the first row";
    // An id left over from an earlier list is no paste target once the list is empty.
    EXPECT_FALSE(pasteTarget({}, 3));
}

// Walks 250 entries with Down alone, loading pages the way the panel does: moveSelection() says
// when a load is due, and the caller carries it out.
TEST_F(ClipboardStoreTest, ArrowKeysPageThroughTheWholeHistory)
{
    store();
    for (int i = 0; i < 250; ++i)
        copyText(QStringLiteral("entry %1").arg(i));
    // Read afresh on each press, because a load makes the list longer and a kept copy would stop
    // the walk at the old end.
    const auto ids = [&] {
        std::vector<qint64> list;
        for (const ClipboardEntry& entry : store().entries())
            list.push_back(entry.id);
        return list;
    };
    std::optional<qint64> selected = store().entries()[0].id;
    // One arrow press. The load is settled before the next press, so that the next step already
    // sees the added rows.
    const auto press = [&](int step) {
        const SelectionMove move = moveSelection(ids(), selected, step, store().hasMore());
        selected = move.selected;
        if (move.loadsMore) {
            store().loadMore();
            settle();
        }
    };
    // Needs a selection, as it dereferences it. An id missing from the list would give the list's
    // size, which no expected position below equals.
    const auto position = [&] {
        const std::vector<qint64> list = ids();
        return std::find(list.begin(), list.end(), *selected) - list.begin();
    };
    // From index 0, 99 steps end on index 99, the hundredth row.
    for (int i = 0; i < 99; ++i)
        press(1);
    EXPECT_EQ(position(), 99);
    EXPECT_EQ(store().entries().size(), 200u) << "arriving on row 100 loads the next page";
    // Another 100 steps reach index 199, the end of the 200 rows held, which brings in the last
    // 50.
    for (int i = 0; i < 100; ++i)
        press(1);
    EXPECT_EQ(store().entries().size(), 250u);
    // 60 steps from index 199 would pass the end at 249; the surplus ones leave the selection
    // there.
    for (int i = 0; i < 60; ++i)
        press(1);
    EXPECT_EQ(position(), 249);
    EXPECT_FALSE(store().hasMore());
}

// canClear() is given the number of rows shown, not the size of the history. The unstarred entry
// still exists under the filter, but with 0 rows shown there is nothing to clear.
TEST_F(ClipboardStoreTest, ClearIsDisabledWhileTheFavouritesFilterShowsNothing)
{
    store();
    copyText(QStringLiteral("unstarred"));
    EXPECT_TRUE(canClear(int(store().entries().size())));
    store().setFavouritesOnly(true);
    settle();
    EXPECT_FALSE(canClear(int(store().entries().size())));
}

// The cache is shared by the whole process, so the paths lie in a fresh temporary folder where no
// earlier test can have filled them.
TEST(ClipboardThumbnailCache, KeepsLoadedThumbnailsAndNothingForMissingFiles)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("thumb.png"));
    // Only the size is compared later, so the pixels are left unset.
    QImage(12, 6, QImage::Format_ARGB32).save(path);
    ClipboardThumbnailCache& cache = ClipboardThumbnailCache::shared();
    EXPECT_EQ(cache.image(path).size(), QSize(12, 6));
    // With the file gone, the second answer cannot come from disk.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(cache.image(path).size(), QSize(12, 6)) << "served from the cache";
    // A failed load gives a null image and leaves no entry behind, so the failure itself is not
    // remembered.
    EXPECT_TRUE(cache.image(folder.filePath(QStringLiteral("none.png"))).isNull());
    EXPECT_FALSE(cache.contains(folder.filePath(QStringLiteral("none.png"))));
}

// In the rail's scroll view, a long history makes only the rows in view; the row of an entry
// far down, which the rail scrolls to as the arrows select it, is made when asked for.
TEST_F(ClipboardStoreTest, ALongHistoryMakesTheRowsInViewAndTheSelectedRowWhenAskedFor)
{
    store();
    for (int i = 0; i < 150; ++i)
        copyText(QStringLiteral("entry %1").arg(i));
    // The 150 copies exceed what the store lists at first. The rest is loaded so that back() below
    // is the oldest entry, far outside the view.
    store().loadMore();
    settle();
    ASSERT_EQ(store().entries().size(), 150u);

    // Declared before the component and the window, so it is destroyed after them; QML objects
    // must not outlive their engine.
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    // Set before create(), because the view's store binding looks the name up while the window is
    // being made.
    engine.rootContext()->setContextProperty(QStringLiteral("historyStore"), &store());
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        import Korvel.Modules.Clipboard
        Window {
            width: 360; height: 640; visible: true
            property alias panel: panel
            property alias scroll: scroll
            Flickable {
                id: scroll
                anchors.fill: parent
                contentWidth: width
                contentHeight: panel.height
                ClipboardModuleView { id: panel; width: 360; store: historyStore }
            }
        })", QUrl());
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
    ASSERT_TRUE(window) << component.errorString().toStdString();
    auto* panel = window->property("panel").value<QQuickItem*>();
    auto* scroll = window->property("scroll").value<QQuickItem*>();
    // Walks the visual tree breadth first. The list grows while it is read, so the loop goes by
    // index: appending may move the storage and would leave iterators dangling. Rows are told
    // apart from other items by having a selectionMotion property.
    const auto madeRows = [&] {
        QList<QQuickItem*> items = {scroll}, rows;
        for (qsizetype i = 0; i < items.size(); ++i) {
            items.append(items[i]->childItems());
            if (items[i]->property("selectionMotion").isValid())
                rows.append(items[i]);
        }
        return rows;
    };
    ASSERT_TRUE(pumpUntil([&] { return !madeRows().isEmpty(); }));
    // The bound is loose on purpose: it allows for rows prepared beyond the 640-pixel view, yet
    // fails if anything near all 150 are made.
    EXPECT_LT(madeRows().size(), 40);

    const qint64 last = store().entries().back().id;
    QVariant found;
    // A function written in QML takes and returns QVariant, so both the id and the result are
    // wrapped.
    QMetaObject::invokeMethod(panel, "rowItem", Q_RETURN_ARG(QVariant, found), Q_ARG(QVariant, QVariant(last)));
    auto* row = found.value<QQuickItem*>();
    ASSERT_TRUE(row) << "the last entry's row is made when asked for";
    EXPECT_EQ(row->property("entryId").toLongLong(), last);
    EXPECT_GT(scroll->property("contentY").toDouble(), 0) << "the scroll view moved towards it";
    // Reaching the last row must not leave all the rows between behind as made items.
    EXPECT_LT(madeRows().size(), 40);
}

// The panel itself on the offscreen platform.
class ClipboardPanelView : public ClipboardStoreTest {
protected:
    // Leaves three entries with "newest words" at index 0, the link at 1 and the markup at 2.
    // Several tests rely on this order and on the count of 3.
    void SetUp() override
    {
        engine.addImportPath(QStringLiteral("qrc:/"));
        store();
        // A text item that interprets markup would treat this as an image. It is also the one
        // entry that the query "img" matches.
        copyText(QStringLiteral("<img src=\"http://127.0.0.1:9/x.png\"> markup stays text"));
        copyText(QStringLiteral("https://example.org/page"));
        copyText(QStringLiteral("newest words"));
        engine.rootContext()->setContextProperty(QStringLiteral("historyStore"), &store());
        QQmlComponent component(&engine);
        // The paste handler is replaced by one that looks up the row of the id and notes its
        // display text, so a test can compare what would be pasted without another application.
        component.setData(R"(
            import QtQuick
            import Korvel.Modules.Clipboard
            Window {
                width: 360; height: 640; visible: true
                property alias panel: panel
                property var pasted: []
                ClipboardModuleView {
                    id: panel
                    width: 360
                    store: historyStore
                    // The rail's paste takes the entry's id; the test notes its text.
                    pasteFromRail: entryId => {
                        const rows = historyStore.history
                        pasted.push(rows.data(rows.index(rows.rowOfEntry(entryId), 0), Qt.DisplayRole))
                    }
                }
            })", QUrl());
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        ASSERT_TRUE(window) << component.errorString().toStdString();
        panel = window->property("panel").value<QQuickItem*>();
        // Focus arrives through the event loop after activation. Keys sent before the search field
        // has it would not reach that field, hence the wait.
        window->requestActivate();
        ASSERT_TRUE(pumpUntil([&] { return findSearch() && findSearch()->hasActiveFocus(); }));
    }
    // findChildren() follows QObject parents, which is enough for the search field but misses rows
    // made by a repeater. The type is matched by class name because its C++ class is private to Qt
    // Quick.
    QQuickItem* findSearch() const
    {
        for (QQuickItem* item : panel->findChildren<QQuickItem*>())
            if (item->inherits("QQuickTextInput"))
                return item;
        return nullptr;
    }
    // Sends the press and release straight to the window, which passes them to the focused item
    // before this returns. For a letter, the code is its upper-case character, which is also its
    // Qt::Key value, and the text is what gets typed.
    void key(int code, const QString& text = {})
    {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
        QCoreApplication::sendEvent(window.get(), &press);
        QCoreApplication::sendEvent(window.get(), &release);
    }
    QStringList pasted() const { return window->property("pasted").toStringList(); }

    // The order matters on teardown: members go in reverse, so the window is destroyed while its
    // engine still lives. The panel is a plain pointer into the window's item tree and is not
    // owned here.
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    QQuickItem* panel = nullptr;
};

// From index 0 of three rows, the three Downs give 1, 2 and 2 again, and Up gives 1: the link.
// Without the stop at the end, the last Down would lead elsewhere.
TEST_F(ClipboardPanelView, ArrowsMoveTheSelectionAndReturnPastesIt)
{
    EXPECT_EQ(panel->property("selectedEntry").toLongLong(), store().entries()[0].id);
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_Up);
    key(Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(pasted(), QStringList{QStringLiteral("https://example.org/page")});

    // Return right after the keys, before the search's rows arrive, pastes its first row.
    for (const QChar c : QStringLiteral("img"))
        key(c.toUpper().unicode(), QString(c));
    key(Qt::Key_Return, QStringLiteral("\r"));
    // The query is set at once, while its rows are still on their way; the paste has to wait for
    // them.
    EXPECT_EQ(store().query(), QStringLiteral("img"));
    // The first paste is already noted, so the second makes the list two long.
    ASSERT_TRUE(pumpUntil([&] { return pasted().size() == 2; }));
    ASSERT_EQ(store().entries().size(), 1u);
    EXPECT_EQ(pasted().last(), store().entries()[0].text);

    // The picture is written to the temporary folder for looking at by eye; the test itself asks
    // only that the window could be drawn.
    const QImage shot = window->grabWindow();
    shot.save(QDir::temp().filePath(QStringLiteral("clipboard-panel-offscreen.png")));
    EXPECT_FALSE(shot.isNull());
}

// The header's count and the empty state are rules of the store's state: they follow every
// change of the history, the search and the filter while the panel is open.
TEST_F(ClipboardPanelView, CountAndEmptyStateFollowTheHistoryWhileOpen)
{
    // A missing item gives a readable marker, so the comparison fails with a clear message instead
    // of dereferencing null.
    const auto text = [&](const char* name) {
        QQuickItem* item = panel->findChild<QQuickItem*>(QLatin1String(name));
        return item ? item->property("text").toString().toStdString() : std::string("<missing>");
    };
    EXPECT_EQ(text("countText"), "3 ITEMS");
    copyText(QStringLiteral("copied while the panel is open"));
    copyText(QStringLiteral("and one more"));
    EXPECT_EQ(text("countText"), "5 ITEMS");
    store().setQuery(QStringLiteral("img"));
    settle();
    EXPECT_EQ(text("countText"), "1 FOUND");
    store().setQuery(QStringLiteral("nowhere to be found"));
    settle();
    EXPECT_EQ(text("emptyTitle"), "Nothing found.");
    // The query has to be emptied as well: while it is set, it outranks the filter and the title
    // would stay "Nothing found.".
    store().setQuery(QString());
    store().setFavouritesOnly(true);
    settle();
    EXPECT_EQ(text("countText"), "0 ITEMS");
    EXPECT_EQ(text("emptyTitle"), "Keep your favourites.");
}

// A row's age is right the moment the panel opens, however long it was closed, and stays right
// while it is open: it moves on when the age reaches its next whole second, minute or hour.
TEST_F(ClipboardPanelView, AgesAreRightWhenThePanelOpensAndFollowTheirUnitWhileOpen)
{
    // Rows made by a repeater are visual children only.
    const auto newestAge = [&] {
        QList<QQuickItem*> items = {panel};
        QList<QQuickItem*> ages;
        for (qsizetype i = 0; i < items.size(); ++i) {
            items.append(items[i]->childItems());
            if (items[i]->objectName() == QLatin1String("entryAge"))
                ages.append(items[i]);
        }
        // The order in which rows were made need not be their order on screen, so the newest age
        // is found by position.
        ages = topToBottom(ages);
        return ages.isEmpty() ? std::string("<none>") : ages.first()->property("text").toString().toStdString();
    };
    EXPECT_EQ(newestAge(), "now");

    panel->setVisible(false);
    // No time passes between showing the panel and reading the age, so the label must be brought
    // up to date by the showing itself.
    scheduler.advance(seconds(5 * 60));
    panel->setVisible(true);
    EXPECT_EQ(newestAge(), "5 minutes ago");
    // The age is now 359 seconds, one short of six minutes; the next second makes it 360 and the
    // label changes.
    scheduler.advance(seconds(59));
    EXPECT_EQ(newestAge(), "5 minutes ago");
    scheduler.advance(seconds(1));
    EXPECT_EQ(newestAge(), "6 minutes ago");

    copyText(QStringLiteral("copied while the panel is open"));
    ASSERT_TRUE(awaitFrame(*window)) << "the list lays out an inserted row on its next frame";
    EXPECT_EQ(newestAge(), "now");
    // A fresh entry is counted in seconds, so with it in the list the ages must move on each
    // second, not each minute.
    scheduler.advance(seconds(1));
    EXPECT_EQ(newestAge(), "1 second ago");
    scheduler.advance(seconds(1));
    EXPECT_EQ(newestAge(), "2 seconds ago");
}

TEST_F(ClipboardPanelView, CopiedMarkupIsShownAsPlainText)
{
    // Rows made by a repeater are visual children only.
    QList<QQuickItem*> items = {panel};
    for (qsizetype i = 0; i < items.size(); ++i)
        items.append(items[i]->childItems());
    // Guards against an empty pass: if no item showed the markup, the loop would check nothing and
    // still succeed.
    bool found = false;
    for (QQuickItem* item : std::as_const(items)) {
        if (!item->inherits("QQuickText") || !item->property("text").toString().contains(QStringLiteral("<img")))
            continue;
        found = true;
        // Qt's default text format detects markup by itself, so plain text has to be asked for
        // explicitly.
        EXPECT_EQ(item->property("textFormat").toInt(), int(Qt::PlainText));
    }
    EXPECT_TRUE(found);
}

TEST_F(ClipboardPanelView, TheSelectionMovesWithTheSpringOrLinearlyUnderReducedMotion)
{
    // Rows made by a repeater are visual children only; the rows carry the motion.
    const auto rows = [&] {
        QList<QQuickItem*> items = {panel};
        QList<QQuickItem*> found;
        for (qsizetype i = 0; i < items.size(); ++i) {
            items.append(items[i]->childItems());
            if (items[i]->property("selectionMotion").isValid())
                found.append(items[i]);
        }
        // Sorted by height in the scene, so that index 0 is the top row whatever order the walk
        // met them in.
        std::stable_sort(found.begin(), found.end(), [](QQuickItem* a, QQuickItem* b) {
            return a->mapToScene({}).y() < b->mapToScene({}).y();
        });
        return found;
    };
    ASSERT_EQ(rows().size(), 3);
    const auto level = [](QQuickItem* row) {
        return row->property("selectionMotion").value<QObject*>()->property("value").toDouble();
    };
    // The two rounds depend on each other: the spring round moves from row 0 to row 1, and the
    // reduced round starts there and moves back up.
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "spring");
        setSystemReducesMotion(reduced);
        QQuickItem* arriving = rows()[reduced ? 0 : 1];
        QQuickItem* leaving = rows()[reduced ? 1 : 0];
        ASSERT_EQ(level(leaving), 1.0);
        key(reduced ? Qt::Key_Up : Qt::Key_Down);
        // Read directly after the key, before the event loop has run the animation on.
        EXPECT_LT(level(arriving), 0.5) << "the highlight moves, it does not jump";
        // The peak is sampled on each check of the wait, because an overshoot is over by the time
        // both rows rest at exactly 1 and 0.
        double highest = 0;
        EXPECT_TRUE(pumpUntil([&] {
            highest = std::max(highest, level(arriving));
            return level(arriving) == 1.0 && level(leaving) == 0.0;
        }));
        if (reduced)
            EXPECT_EQ(highest, 1.0) << "linear, no overshoot";
        else
            EXPECT_GT(highest, 1.0) << "a spring of damping fraction 0.7 overshoots";
    }
    // The setting lies outside the fixture, so it is put back for the tests that follow.
    setSystemReducesMotion(false);
}

} // namespace
} // namespace korvel::test
