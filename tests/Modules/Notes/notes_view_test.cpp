/*
 * Drives the notes view through a real window and checks both what it shows and what the store
 * then holds. The fixture joins a store on a temporary file to a QML view; tests find items by
 * object name, emit their clicks or send key events, and pump the event loop until the view or
 * store catches up. Loading and saving finish later than the call that starts them, so checks on
 * them wait first. Some tests read the file again to prove what reached the disk.
 */
#include "Core/Uuid.h"
#include "Modules/Notes/NotesStore.h"
#include "Platform/Clipboard/ClipboardWriter.h"
#include "Platform/Clipboard/QtClipboardWriter.h"
#include "tests/support/HeldFolder.h"
#include "tests/support/QuickItems.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>

namespace korvel {
namespace {

// Types ASCII text into the window's focus item, one key at a time.
void typeText(QWindow* window, const QString& text)
{
    // toLatin1() gives 0 for a character outside Latin-1, so text such as "café" is better put in
    // through the store.
    for (const QChar c : text)
        QTest::keyClick(window, char(c.toLatin1()));
}

// The notes view on its own in a window, on a store in a temporary folder.
class NotesView : public ::testing::Test {
protected:
    // The engine needs this path before show() compiles the import of the notes module.
    void SetUp() override { m_engine.addImportPath(QStringLiteral("qrc:/")); }

    // Opens the store and, unless told otherwise, waits until its list has loaded.
    void openStore(bool waitsForTheList = true)
    {
        store = std::make_unique<NotesStore>(path, std::make_shared<QtClipboardWriter>());
        // A failed ASSERT leaves this helper but not the test that called it.
        if (waitsForTheList) {
            ASSERT_TRUE(test::pumpUntil([&] { return !store->isLoading(); }));
        }
    }
    // Idle means that no work is left, not that it succeeded: after a failed save this still
    // returns true.
    bool settle() { return test::pumpUntil([&] { return store->isIdle(); }); }
    // Reads the file through a second store, so the result shows what is on disk and not what the
    // first store has in memory. Call it after settle(), or a pending save may be missing.
    QList<NotesStore::Note> reopened()
    {
        NotesStore again(path);
        EXPECT_TRUE(test::pumpUntil([&] { return again.isIdle(); }));
        return again.notes();
    }

    void show()
    {
        // A test that needs notes, or a store still loading, opens the store before calling
        // show().
        if (!store)
            openStore();
        QQmlComponent component(&m_engine);
        component.setData("import Korvel.Modules.Notes\nNotesModuleView { width: 360 }", QUrl());
        view.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_TRUE(view) << component.errorString().toStdString();
        view->setProperty("store", QVariant::fromValue(store.get()));
        // This sets the visual parent only. The unique_ptr still owns the view.
        view->setParentItem(window.contentItem());
        window.resize(360, 900);
        window.show();
        window.requestActivate();
        // Key events and active focus depend on the window being active, so no typing may start
        // before this.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Items named `name` in the view's item tree, in their order on screen.
    QList<QQuickItem*> all(const QString& name)
    {
        return test::topToBottom(test::namedItems(view.get(), name));
    }
    // The item named `name`, once it exists.
    QQuickItem* find(const char* name)
    {
        QList<QQuickItem*> found;
        // Waits up to 30 seconds for the item, hidden ones included. To check that something is
        // absent use all(), which answers at once.
        test::pumpUntil([&] { return !(found = all(QString::fromLatin1(name))).isEmpty(); }, 30000);
        return found.isEmpty() ? nullptr : found.front();
    }
    QString textOf(const char* name) { return find(name) ? find(name)->property("text").toString() : QString(); }
    QList<QQuickItem*> rows() { return all(QStringLiteral("noteRow")); }
    QString rowTitle(QQuickItem* row)
    {
        // Searches depth first. A null string means that no title lies below this item, and the
        // loop goes on to the next child.
        std::function<QString(QQuickItem*)> walk = [&](QQuickItem* item) -> QString {
            if (item->objectName() == u"rowTitle")
                return item->property("text").toString();
            for (QQuickItem* child : item->childItems()) {
                if (QString text = walk(child); !text.isNull())
                    return text;
            }
            return QString();
        };
        return walk(row);
    }
    bool editing() { return view->property("editing").toBool(); }
    bool libraryShows()
    {
        // Waits for the items as well as the flag: the search field must exist and the title field
        // must be gone, or a following find() could meet the view halfway through the change.
        return test::pumpUntil([&] { return !editing() && !all(QStringLiteral("searchField")).isEmpty()
                                          && all(QStringLiteral("titleField")).isEmpty(); });
    }
    void click(QQuickItem* button)
    {
        ASSERT_TRUE(button);
        // Emits the signal directly, without a mouse event, so position and visibility play no
        // part. Tests check visibility separately.
        QMetaObject::invokeMethod(button, "clicked");
    }
    // Typing adds to what the field already holds: "?" typed into the title "first" gives
    // "first?".
    void typeInto(const char* field, const QString& text)
    {
        QQuickItem* item = find(field);
        ASSERT_TRUE(item);
        item->forceActiveFocus();
        typeText(&window, text);
    }
    QStringList titles()
    {
        QStringList out;
        for (const auto& note : store->notes())
            out << note.title;
        return out;
    }
    // Three notes, "first" newest.
    void seed()
    {
        openStore();
        for (const char* title : {"third", "second", "first"}) {
            const QUuid id = *store->create();
            store->update(id, QString::fromLatin1(title), QStringLiteral("body of %1").arg(QString::fromLatin1(title)));
            // Spaces the edits at least a millisecond apart, so that the newest-first order does
            // not rest on equal times.
            QTest::qWait(2);
        }
    }

    // Members go in reverse order: the view before its window and engine, then the store the view
    // points to, and the folder last. The path is built from the folder, so it must follow it.
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("notes.json"));
    std::unique_ptr<NotesStore> store;
    QQmlEngine m_engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> view;
};

TEST_F(NotesView, OpensANoteAndComesBackToTheSameSearch)
{
    seed();
    // nullopt leaves the title alone. The edit also moves "second" to the front, which is why its
    // id is read from notes()[0] further down.
    store->update(store->notes()[1].id, std::nullopt, QStringLiteral("Coffee at the café"));
    show();
    EXPECT_EQ(textOf("countLine"), "3 notes · Saved on this computer");
    ASSERT_EQ(rows().size(), 3);

    typeInto("searchField", QStringLiteral("CAFE"));
    ASSERT_TRUE(test::pumpUntil([&] { return rows().size() == 1; }));
    EXPECT_EQ(rowTitle(rows()[0]), "second");
    // The line counts the whole library, not the one match.
    EXPECT_EQ(textOf("countLine"), "3 notes · Saved on this computer");

    click(rows()[0]);
    ASSERT_TRUE(test::pumpUntil([&] { return editing(); }));
    EXPECT_EQ(textOf("titleField"), "second");
    EXPECT_EQ(view->property("notesDetailPreferenceKey").toString(), uuidString(store->notes()[0].id));
    EXPECT_FALSE(find("titleField")->hasActiveFocus()) << "opening a note leaves the focus alone";

    click(find("backButton"));
    ASSERT_TRUE(libraryShows());
    EXPECT_EQ(view->property("notesDetailPreferenceKey").toString(), "");
    EXPECT_EQ(textOf("searchField"), "CAFE");
    ASSERT_EQ(rows().size(), 1);

    // The field still holds "CAFE", so this extends the old query instead of replacing it.
    typeInto("searchField", QStringLiteral("zzz"));
    ASSERT_TRUE(test::pumpUntil([&] { return rows().isEmpty(); }));
    EXPECT_EQ(textOf("emptyHeadline"), "Nothing here yet.");
    EXPECT_EQ(textOf("emptyLine"), "Try another word or phrase.");
}

TEST_F(NotesView, TypingInTheThirdNotePutsItsRowFirst)
{
    seed();
    show();
    ASSERT_EQ(rows().size(), 3);
    ASSERT_EQ(rowTitle(rows()[2]), "third");
    click(rows()[2]);
    ASSERT_TRUE(test::pumpUntil([&] { return editing(); }));
    QQuickItem* body = find("bodyEditor");
    ASSERT_TRUE(body);
    body->forceActiveFocus();
    // Moves the cursor to the end of the body, so that "!" lands after "third".
    QTest::keyClick(&window, Qt::Key_End, Qt::ControlModifier);
    typeText(&window, QStringLiteral("!"));
    // No waiting here: each key press must reach the store before keyClick() returns.
    EXPECT_EQ(store->notes()[0].body, "body of third!");
    EXPECT_EQ(textOf("saveState"), "Saved");

    click(find("backButton"));
    ASSERT_TRUE(libraryShows());
    ASSERT_EQ(rows().size(), 3);
    EXPECT_EQ(rowTitle(rows()[0]), "third");
}

// The distance from each line of the body to the next, less the line's own height.
QList<qreal> bodyLineGaps(QQuickItem* body)
{
    const QString text = body->property("text").toString();
    QList<qreal> gaps;
    QRectF previous;
    // Visits position 0 and each position just after a line break. "one\ntwo" is measured at 0 and
    // 4 and gives one gap. The loop includes text.size() so that an empty last line counts too.
    for (int position = 0; position <= text.size(); ++position) {
        if (position > 0 && text[position - 1] != u'\n')
            continue;
        QRectF line;
        QMetaObject::invokeMethod(body, "positionToRectangle", Q_RETURN_ARG(QRectF, line), Q_ARG(int, position));
        if (position > 0)
            gaps << line.y() - previous.y() - previous.height();
        previous = line;
    }
    return gaps;
}

TEST_F(NotesView, BodyLinesKeepTheirSpacingThroughOpeningTypingPastingAndUndo)
{
    openStore();
    store->update(*store->create(), QStringLiteral("spaced"), QStringLiteral("one\ntwo"));
    show();
    click(rows()[0]);
    ASSERT_TRUE(test::pumpUntil([&] { return editing(); }));
    QQuickItem* body = find("bodyEditor");
    ASSERT_TRUE(body);
    // Expects one gap fewer than there are lines, each within half a pixel of 5. The count matters
    // because all_of() is true for an empty list.
    const auto spacedBy5 = [&](int lines) {
        const QList<qreal> gaps = bodyLineGaps(body);
        return gaps.size() == lines - 1 && std::all_of(gaps.begin(), gaps.end(), [](qreal gap) { return std::abs(gap - 5) < 0.5; });
    };
    EXPECT_TRUE(spacedBy5(2)) << "first gap " << (bodyLineGaps(body).isEmpty() ? -1 : bodyLineGaps(body)[0]);

    body->forceActiveFocus();
    // If loading the text or setting its spacing were an undoable step, this undo would take it
    // back.
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(spacedBy5(2)) << "opening a note leaves nothing to undo";

    QTest::keyClick(&window, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(&window, Qt::Key_Return);
    typeText(&window, QStringLiteral("three"));
    EXPECT_TRUE(spacedBy5(3));

    // The leading line break ends "three", so the paste adds two lines: five in all, with four
    // gaps.
    QGuiApplication::clipboard()->setText(QStringLiteral("\nfour\nfive"));
    QTest::keyClick(&window, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(store->notes()[0].body, "one\ntwo\nthree\nfour\nfive");
    EXPECT_TRUE(spacedBy5(5));

    // The spacing given to pasted lines must not be an undo step of its own, or this one undo
    // would leave the text in place.
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(store->notes()[0].body, "one\ntwo\nthree") << "one undo takes the paste back";
    EXPECT_TRUE(spacedBy5(3));
}

TEST_F(NotesView, ANewNoteOpensWithItsTitleFocusedAndCopiesAsPlainText)
{
    show();
    EXPECT_EQ(textOf("emptyHeadline"), "Catch it before\nit slips away.");
    EXPECT_EQ(textOf("countLine"), "0 notes · Saved on this computer");

    click(find("newNoteButton"));
    ASSERT_TRUE(test::pumpUntil([&] { return editing(); }));
    QQuickItem* title = find("titleField");
    ASSERT_TRUE(title);
    // Focus may arrive after the editor has opened, so this waits for it.
    EXPECT_TRUE(test::pumpUntil([&] { return title->hasActiveFocus(); }));
    EXPECT_EQ(store->noteCount(), 1);

    typeInto("bodyEditor", QStringLiteral("x"));
    EXPECT_EQ(store->notes()[0].body, "x");
    EXPECT_EQ(store->notes()[0].title, "");
    // Known text on the clipboard keeps an earlier copy from passing for this one.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    click(find("copyButton"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Untitled note\n\nx");

    // Typing starts the title.
    title->forceActiveFocus();
    // The tags must come through as typed, both in the store and in the copied text.
    typeText(&window, QStringLiteral("<i>Hi</i>"));
    EXPECT_EQ(store->notes()[0].title, "<i>Hi</i>");
    click(find("copyButton"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "<i>Hi</i>\n\nx");
}

TEST_F(NotesView, AFailedSaveOffersRetryAndShowsUnsavedChanges)
{
    seed();
    show();
    click(rows()[0]);
    ASSERT_TRUE(test::pumpUntil([&] { return editing(); }));
    QFile::remove(path);
    // Puts a folder with something in it where the file was, so that a save can neither open the
    // path as a file nor replace it.
    ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/blocker")));

    typeInto("titleField", QStringLiteral("?"));
    EXPECT_EQ(store->notes()[0].title, "first?") << "the edit stays shown";
    ASSERT_TRUE(test::pumpUntil([&] { return store->hasUnsavedChanges(); })) << "the write fails on the worker";
    EXPECT_EQ(textOf("saveState"), "Unsaved changes");
    QQuickItem* retry = find("retrySaveButton");
    ASSERT_TRUE(retry && retry->isVisible());
    QQuickItem* errorBlock = find("errorBlock");
    ASSERT_TRUE(errorBlock && errorBlock->isVisible());

    click(retry);
    // Waits for the second attempt to end. The folder is still in the way, so the button has to
    // stay.
    ASSERT_TRUE(settle());
    EXPECT_TRUE(retry->isVisible()) << "the retry failed too";

    // With the path free again, the retry writes the edit that the store kept in memory.
    ASSERT_TRUE(QDir(path).removeRecursively());
    click(retry);
    ASSERT_TRUE(settle());
    EXPECT_FALSE(retry->isVisible());
    EXPECT_FALSE(errorBlock->isVisible());
    EXPECT_EQ(textOf("saveState"), "Saved");
    EXPECT_EQ(reopened()[0].title, "first?");
}

TEST_F(NotesView, AnUnreadableDocumentShowsItsErrorAndAnEmptyLibrary)
{
    test::writeFile(path, "{}");
    show();
    QQuickItem* errorBlock = find("errorBlock");
    ASSERT_TRUE(errorBlock && errorBlock->isVisible());
    EXPECT_TRUE(find("emptyState")->isVisible());
    EXPECT_FALSE(find("retrySaveButton")->isVisible());
    click(find("newNoteButton"));
    // Nothing is expected to happen, so there is no condition to wait for. Running the queued
    // calls gives a wrongly opened editor its chance to appear.
    test::deliverPostedCalls();
    EXPECT_FALSE(editing());
    // The file that could not be read must stay as it was, even after a request for a new note.
    EXPECT_EQ(test::readFile(path), "{}");
}

// While the notes are read the library offers no empty list: no count and no empty state. A
// note made meanwhile joins the notes on disk instead of replacing them.
TEST_F(NotesView, WhileTheNotesLoadTheLibraryShowsNoEmptyListAndANewNoteJoinsThem)
{
    seed();
    // The three notes must be on disk before this store goes, since the next one reads them from
    // there.
    ASSERT_TRUE(settle());
    store.reset();
    test::HeldFolder held(folder.path());
    if (!held.unavailable().isEmpty())
        GTEST_SKIP() << held.unavailable().toStdString();
    held.hold();
    // Waiting for the list would fail here, as the read cannot finish until release().
    openStore(false);
    show();
    // Makes sure the read has begun and is held, so that the checks below see the loading state.
    ASSERT_TRUE(test::pumpUntil([&] { return held.waiting() > 0; }));
    EXPECT_EQ(textOf("countLine"), "");
    EXPECT_FALSE(find("emptyState")->isVisible());
    EXPECT_TRUE(rows().isEmpty());

    click(find("newNoteButton"));
    ASSERT_TRUE(test::pumpUntil([&] { return editing(); }));
    typeInto("titleField", QStringLiteral("later"));
    // Released only after the title is typed, so the loaded list has to merge with a note that
    // already exists.
    held.release();
    ASSERT_TRUE(settle());
    click(find("backButton"));
    ASSERT_TRUE(libraryShows());
    EXPECT_EQ(textOf("countLine"), "4 notes · Saved on this computer");
    EXPECT_EQ(titles(), (QStringList{"later", "first", "second", "third"}));
    ASSERT_EQ(rows().size(), 4);
    EXPECT_EQ(rowTitle(rows()[0]), "later");
    EXPECT_EQ(reopened(), store->notes());
}

TEST_F(NotesView, SwipeDeleteRemovesTheRowWithoutAsking)
{
    seed();
    show();
    ASSERT_EQ(rows().size(), 3);
    // The method sits on the item two levels above the row. A change to that nesting in the QML
    // needs a change here; invokeMethod() returns false if the item has no such method.
    QQuickItem* swipeRow = rows()[1]->parentItem()->parentItem();
    ASSERT_TRUE(QMetaObject::invokeMethod(swipeRow, "remove"));
    ASSERT_TRUE(test::pumpUntil([&] { return rows().size() == 2; }));
    EXPECT_EQ(titles(), (QStringList{"first", "third"}));
}

} // namespace
} // namespace korvel
