/*
 * Runs the tray's QML view in a real window on a real store, sends it mouse and key events and
 * reads back items found by object name. SetUp() prepares the store and its backends, but a test
 * has to call show() to load the view, mostly after adding files. Rows are laid out as events run,
 * so tests wait for them before clicking where a change has just been made. Opened files end in a
 * recording handler instead of a desktop program. The plain tests at the end check the metadata
 * text and the picture of a drag.
 */
#include "Modules/FileTray/FileTrayDragView.h"
#include "Modules/FileTray/FileTrayPanel.h"
#include "Platform/Clipboard/ClipboardWriter.h"
#include "Platform/Clipboard/QtClipboardWriter.h"
#include "Platform/LinkOpener/DesktopLinkOpener.h"
#include "Platform/Thumbnailer/Thumbnailer.h"
#include "TestDoubles/RecordingLinkOpener.h"
#include "tests/Modules/FileTray/FileTrayFixture.h"
#include "tests/support/OpenedUrls.h"
#include "tests/support/QuickItems.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMimeData>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <functional>
#include <string_view>

namespace korvel {
namespace {


// The tray view on its own in a window, on a store in a temporary home.
class FileTrayView : public test::FileTrayTest {
protected:
    void SetUp() override
    {
        store = openStore();
        // "Copy" writes to the desktop clipboard and "Open" goes through the link opener, as in
        // the application.
        store->useBackends(std::make_shared<QtClipboardWriter>(), &links, nullptr);
        m_engine.addImportPath(QStringLiteral("qrc:/"));
        // From here QDesktopServices calls the slot "open" on the recorder for file URLs, so no
        // program is started.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
    }
    // The handler is global to the process and must go before the recorder it points to is
    // destroyed.
    void TearDown() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    void show()
    {
        QQmlComponent component(&m_engine);
        // A parent that takes the keys the view passes on, as the rail does.
        component.setData("import QtQuick\nimport Korvel.Modules.FileTray\n"
                          "FocusScope { property int passedKeys: 0\n"
                          "Keys.onPressed: event => { passedKeys += 1; event.accepted = true }\n"
                          "FileTrayModuleView { objectName: 'view'; width: 360 } }",
                          QUrl());
        root.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_TRUE(root) << component.errorString().toStdString();
        view = root->findChild<QQuickItem*>(QStringLiteral("view"));
        // The view gets its store only after creation, so its bindings must cope with having none
        // for a moment.
        view->setProperty("store", QVariant::fromValue(static_cast<QObject*>(store.get())));
        // This makes the window show the item but not own it; root stays the owner.
        root->setParentItem(window.contentItem());
        root->setFocus(true);
        window.resize(360, 900);
        window.show();
        window.requestActivate();
        // Key events need an active window, so no test goes on without one.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Hidden items are left out and the rest sorted by position, so index 0 is the topmost on
    // screen whatever the order of creation.
    QList<QQuickItem*> all(const QString& name)
    {
        QList<QQuickItem*> out = test::namedItems(root.get(), name);
        out.removeIf([](QQuickItem* item) { return !item->isVisible(); });
        return test::topToBottom(out);
    }
    QString textOf(const char* name)
    {
        const QList<QQuickItem*> found = all(QString::fromLatin1(name));
        // The topmost visible match counts. An empty string means that there is none, so a missing
        // label fails the comparison rather than crashing.
        return found.isEmpty() ? QString() : found.front()->property("text").toString();
    }
    QList<QQuickItem*> rows() { return all(QStringLiteral("fileTrayDragView")); }
    // The items of the row's menu, top to bottom.
    QList<QObject*> menuItems(int row)
    {
        QList<QObject*> items;
        QObject* menu = all(QStringLiteral("fileOptions"))[row]->findChild<QObject*>(QStringLiteral("fileOptionsMenu"));
        EXPECT_TRUE(menu);
        for (int i = 0; menu && i < menu->property("count").toInt(); ++i) {
            QQuickItem* item = nullptr;
            // itemAt() is a method of the QML menu and can only be reached by name. Separators
            // count as items, so they take up an index too.
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, i));
            items.append(item);
        }
        return items;
    }
    QObject* selection() { return view->property("selection").value<QObject*>(); }
    int selectedCount() { return selection()->property("count").toInt(); }
    // The root sits at the window's origin, so scene coordinates serve as window coordinates.
    QPoint centre(QQuickItem* item) { return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint(); }

    // Press and release hit the same point, so this can't turn into a drag. The delay comes before
    // the press and separates it from the click before.
    void click(QQuickItem* row, Qt::KeyboardModifiers modifiers = {}, int delay = 300)
    {
        QTest::mousePress(&window, Qt::LeftButton, modifiers, centre(row), delay);
        QTest::mouseRelease(&window, Qt::LeftButton, modifiers, centre(row), 10);
    }
    // Adds files named a, b, c … under the home.
    void addFiles(const QStringList& names)
    {
        QList<QUrl> urls;
        // Each file is ten bytes long, which the metadata test relies on.
        for (const QString& name : names)
            urls.append(url(makeFile(name, "0123456789")));
        store->append(urls);
        // The store has the files on return, but the view may not have laid out their rows yet.
        settle(*store);
    }

    // Declared before the engine and the view, so it is destroyed after them and the view never
    // outlives its store.
    std::unique_ptr<FileTrayDocumentStore> store;
    test::OpenedUrls opened;
    // No opener program: the URL handler set on QDesktopServices stands in for the desktop.
    DesktopLinkOpener links{QString()};
    QQuickWindow window;
    QQmlEngine m_engine;
    // Destroyed before the engine and the window it was made for.
    std::unique_ptr<QQuickItem> root;
    QQuickItem* view = nullptr;
};

TEST_F(FileTrayView, EmptyTrayInvitesADropAndAnswersATarget)
{
    show();
    EXPECT_EQ(all(QStringLiteral("emptyTray")).size(), 1);
    EXPECT_EQ(textOf("emptyHint"), QStringLiteral("Drop files here.\nPick them up anywhere."));
    // Stands in for a drag hovering over the tray; no drag event is sent.
    store->setTargeted(true);
    EXPECT_EQ(textOf("emptyHint"), QStringLiteral("Release to add your files."));
}

TEST_F(FileTrayView, CountAndHintFollowTheSelection)
{
    addFiles({"a.txt"});
    show();
    EXPECT_EQ(textOf("trayCount"), QStringLiteral("1 IN TRANSIT"));
    EXPECT_EQ(textOf("trayHint"), QStringLiteral("Ctrl-click to select files, then drag them together."));
    addFiles({"b.txt"});
    // A new row exists before it is placed. Until the centres differ, both clicks could land on
    // the same row.
    ASSERT_TRUE(test::pumpUntil([&] { return rows().size() == 2 && centre(rows()[0]) != centre(rows()[1]); }));
    click(rows()[0]);
    // Ctrl adds the second row to the first, so the hint counts two selected files.
    click(rows()[1], Qt::ControlModifier);
    EXPECT_EQ(textOf("trayHint"), QStringLiteral("Drag 2 files into another app."));
    EXPECT_EQ(textOf("trayCount"), QStringLiteral("2 IN TRANSIT"));
}

TEST_F(FileTrayView, ClicksSelectAndOnlyADoubleClickOpens)
{
    addFiles({"a.txt", "b.txt", "c.txt"});
    show();
    ASSERT_EQ(rows().size(), 3);
    click(rows()[0]);
    EXPECT_EQ(selectedCount(), 1);
    EXPECT_TRUE(opened.urls.isEmpty());

    // Three quick clicks on one row: the second opens, the third opens nothing.
    // QTest spaces its clicks beyond the double-click interval: these carry their own times.
    const QPoint at = centre(rows()[1]);
    const auto send = [&](QEvent::Type type, ulong time) {
        QMouseEvent event(type, at, window.mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, {});
        event.setTimestamp(time);
        QGuiApplication::sendEvent(&window, &event);
    };
    // A second past QTest's last event, so the first press can't pair up with the click made
    // above.
    const ulong start = ulong(QTest::lastMouseTimestamp) + 1000;
    // The presses are 100 ms apart. The second forms a double click with the first; the third must
    // not form another with the second.
    for (ulong time : {start, start + 100, start + 200}) {
        send(QEvent::MouseButtonPress, time);
        send(QEvent::MouseButtonRelease, time + 10);
    }
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls.front().fileName(), QStringLiteral("b.txt"));
    EXPECT_EQ(selection()->property("ids").toStringList().size(), 1);

    // The click takes the press's modifiers: Ctrl held on the press only still toggles.
    QTest::lastMouseTimestamp = int(start + 1000);
    QTest::mousePress(&window, Qt::LeftButton, Qt::ControlModifier, centre(rows()[2]), 1000);
    QTest::mouseRelease(&window, Qt::LeftButton, {}, centre(rows()[2]), 10);
    // Row b was still selected from the quick clicks, and c joins it.
    EXPECT_EQ(selectedCount(), 2);
}

TEST_F(FileTrayView, FourPointsStartADragAndLessIsAClick)
{
    addFiles({"a.txt", "b.txt"});
    show();
    auto* row = qobject_cast<FileTrayDragView*>(rows()[1]);
    ASSERT_TRUE(row);
    // Counts the drags asked for; answering nothing leaves the press to end as a click.
    const QJSValue probe = m_engine.evaluate(QStringLiteral(
        "(function() { const state = { asked: 0 };"
        " return { state: state, urls: function() { state.asked += 1; return [] } } })()"));
    // Replaces the function that the row asks for a drag's URLs. Its empty list means that there
    // is nothing to drag, so no real drag starts and blocks the test.
    row->setDragUrls(probe.property(QStringLiteral("urls")));
    const auto asked = [&] { return probe.property(QStringLiteral("state")).property(QStringLiteral("asked")).toInt(); };
    // Sent directly because QTest moves the mouse by whole points, and the threshold needs testing
    // at 3.9.
    const auto moveBy = [&](QPoint from, double dx) {
        const QPointF to = QPointF(from) + QPointF(dx, 0);
        QMouseEvent move(QEvent::MouseMove, to, to, Qt::NoButton, Qt::LeftButton, {});
        QGuiApplication::sendEvent(&window, &move);
    };

    const QPoint at = centre(row);
    QTest::mousePress(&window, Qt::LeftButton, {}, at, 1000);
    moveBy(at, 3.9);
    // 3.9 points is below the threshold, so the release that follows is a click and selects the
    // row.
    EXPECT_EQ(asked(), 0);
    QTest::mouseRelease(&window, Qt::LeftButton, {}, at, 10);
    EXPECT_EQ(selectedCount(), 1);

    // The long delay keeps this from counting as a double click. Both rows are selected
    // afterwards.
    click(rows()[0], Qt::ControlModifier, 1000);
    ASSERT_EQ(selectedCount(), 2);
    QTest::mousePress(&window, Qt::LeftButton, {}, at, 1000);
    moveBy(at, 4);
    EXPECT_EQ(asked(), 1);
    moveBy(at, 8);
    EXPECT_EQ(asked(), 2) << "a drag that found nothing is asked again";
    QTest::mouseRelease(&window, Qt::LeftButton, {}, at, 10);
    // A plain click on one of two selected rows reduces the selection to that row.
    EXPECT_EQ(selectedCount(), 1) << "the release still counts as a click";
}

TEST_F(FileTrayView, EscapeClearsASelectionOnceAndCtrlASelectsAll)
{
    addFiles({"a.txt", "b.txt", "c.txt"});
    show();
    // Gives the row the keys and makes it the anchor, which Ctrl+A must leave in place.
    click(rows()[1]);
    QTest::keyClick(&window, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(selectedCount(), 3);
    EXPECT_EQ(selection()->property("anchor").toString(), store->rows()->fileIds()[1]);
    // QTest also presses the Ctrl key itself, which the row passes on.
    const int passed = root->property("passedKeys").toInt();
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_EQ(selectedCount(), 0);
    // The first Escape is used up by clearing the selection, so the parent sees nothing.
    EXPECT_EQ(root->property("passedKeys").toInt(), passed);
    QTest::keyClick(&window, Qt::Key_Escape);
    // With nothing left to clear, Escape goes on to the parent, where it can serve another
    // purpose.
    EXPECT_EQ(root->property("passedKeys").toInt(), passed + 1);
}

TEST_F(FileTrayView, RowsReadTheirFilesAndTheMenuActsOnThem)
{
    addFiles({"a.txt", "b.txt"});
    QDir().mkpath(home.path() + QStringLiteral("/files/Folder"));
    store->append({url(home.path() + QStringLiteral("/files/Folder"))});
    settle(*store);
    // The entry stays in the tray without its file, so its row must keep the name and read
    // "Unavailable".
    QFile::remove(home.path() + QStringLiteral("/files/a.txt"));
    show();
    // Rows read their metadata when the files change; remake one all the same.
    store->remove(store->files()[1]);
    // The tray was a, b, Folder. With b removed and added again it is a, Folder, b.
    addFiles({"b.txt"});
    // The new row is laid out below the rows that stayed.
    const auto names = [&] {
        QStringList list;
        for (QQuickItem* name : all(QStringLiteral("fileName")))
            list.append(name->property("text").toString());
        return list;
    };
    // The names are compared by position on screen, so this waits for the layout and not only for
    // the rows to exist.
    ASSERT_TRUE(test::pumpUntil([&] { return names() == QStringList{"a.txt", "Folder", "b.txt"}; }))
        << names().join(u',').toStdString();
    const QList<QQuickItem*> lines = all(QStringLiteral("fileMetadata"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0]->property("text").toString(), QStringLiteral("Unavailable"));
    EXPECT_EQ(all(QStringLiteral("fileName"))[0]->property("text").toString(), QStringLiteral("a.txt"));
    // The separator comes before a size, which a folder doesn't show.
    EXPECT_FALSE(lines[1]->property("text").toString().contains(QStringLiteral(" · ")));
    EXPECT_TRUE(lines[2]->property("text").toString().endsWith(QStringLiteral(" · 10 bytes")))
        << lines[2]->property("text").toString().toStdString();

    // Select the last row, then remove it through its menu: the selection lets it go.
    click(rows()[2]);
    ASSERT_EQ(selectedCount(), 1);
    const QList<QObject*> items = menuItems(2);
    QStringList titles;
    for (QObject* item : items)
        titles.append(item->property("text").toString());
    // The empty title is the separator. It makes "Copy" index 2 and "Remove" index 4 below.
    EXPECT_EQ(titles, (QStringList{"Open", "Show in File Manager", "Copy", "", "Remove"}));

    QMetaObject::invokeMethod(items[2], "triggered");
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->urls(), QList<QUrl>{url(home.path() + QStringLiteral("/files/b.txt"))});
    // File managers of the GNOME family read this format: the action on the first line, then the
    // file URLs.
    EXPECT_TRUE(copied->data(QStringLiteral("x-special/gnome-copied-files")).startsWith("copy\nfile://"));

    QMetaObject::invokeMethod(items[0], "triggered");
    EXPECT_EQ(opened.urls, QList<QUrl>{url(home.path() + QStringLiteral("/files/b.txt"))});

    QMetaObject::invokeMethod(items[4], "triggered");
    ASSERT_TRUE(test::pumpUntil([&] { return rows().size() == 2; }));
    // A removed file must leave the selection as well, or the count and the next drag would still
    // include it.
    EXPECT_EQ(selectedCount(), 0);
    EXPECT_TRUE(selection()->property("anchor").toString().isEmpty());
}

// "Show in File Manager" goes through the link opener the tray was handed: with no file manager
// on the bus, the file's folder opens through it.
TEST_F(FileTrayView, ShowInFileManagerGoesThroughTheTraysLinkOpener)
{
    RecordingLinkOpener recording;
    // Replaces the opener set in SetUp(), so that what reaches it can be told from what reaches
    // the desktop.
    store->useBackends(std::make_shared<QtClipboardWriter>(), &recording, nullptr);
    addFiles({"a.txt"});
    show();
    const QList<QObject*> items = menuItems(0);
    ASSERT_EQ(items.size(), 5);
    ASSERT_EQ(items[1]->property("text").toString(), QStringLiteral("Show in File Manager"));
    QMetaObject::invokeMethod(items[1], "triggered");
    // The file manager is asked for over the bus first, so the fallback may come only after some
    // events.
    ASSERT_TRUE(test::pumpUntil([&] { return !recording.opened.isEmpty(); }));
    // What opens is the folder that holds the file, marked as a local file.
    EXPECT_EQ(recording.opened, (QList<std::pair<QUrl, LinkOrigin>>{{url(home.path() + QStringLiteral("/files")),
                                                                     LinkOrigin::localFile}}));
    EXPECT_TRUE(opened.urls.isEmpty()) << "nothing else reached the desktop";
}

// A row's picture that neither the desktop's cache nor the file itself gives comes from the
// thumbnailer handed to the row's store.
TEST_F(FileTrayView, RowsAskTheirStoresThumbnailer)
{
    struct AskedTrayThumbnailer final : Thumbnailer {
        void requestThumbnail(const QString& path, const QString&, int, QObject*,
                              std::function<void(std::optional<QImage>)> done) override
        {
            asked.append(path);
            // Answers that there is no picture, as a thumbnailer may for a type it doesn't handle.
            done(std::nullopt);
        }
        QStringList asked;
    };
    auto thumbnailer = std::make_unique<AskedTrayThumbnailer>();
    // Kept before ownership moves to the store, to read the requests afterwards.
    const AskedTrayThumbnailer* asked = thumbnailer.get();
    // Set before the view loads, as the rows ask for their pictures as soon as they are made.
    store->useBackends(std::make_shared<QtClipboardWriter>(), &links, std::move(thumbnailer));
    addFiles({"a.txt"});
    show();
    ASSERT_TRUE(test::pumpUntil([&] { return !asked->asked.isEmpty(); }));
    EXPECT_EQ(asked->asked.front(), home.path() + QStringLiteral("/files/a.txt"));
}

TEST_F(FileTrayView, BothAddControlsOfferFilesAndAFolder)
{
    show();
    QObject* menu = view->findChild<QObject*>(QStringLiteral("addFilesMenu"));
    ASSERT_TRUE(menu);
    for (const char* control : {"addFilesButton", "addFilesIcon"}) {
        SCOPED_TRACE(control);
        // The button belongs to the empty tray; the icon appears once the tray holds a file.
        if (std::string_view(control) == "addFilesIcon") {
            addFiles({"a.txt"});
            ASSERT_TRUE(test::pumpUntil([&] { return !all(QStringLiteral("addFilesIcon")).isEmpty(); }));
        }
        click(all(QString::fromLatin1(control)).front(), {}, 10);
        // "opened" turns true only when the menu has finished opening.
        ASSERT_TRUE(test::pumpUntil([&] { return menu->property("opened").toBool(); }));
        QStringList entries;
        for (int i = 0; i < menu->property("count").toInt(); ++i) {
            QQuickItem* item = nullptr;
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, i));
            entries.append(item->property("text").toString());
        }
        EXPECT_EQ(entries, (QStringList{QStringLiteral("Files…"), QStringLiteral("Folder…")}));
        QMetaObject::invokeMethod(menu, "close");
        // Waits until the menu is gone, so that the next click reaches the control and not a menu
        // still closing.
        ASSERT_TRUE(test::pumpUntil([&] { return !menu->property("visible").toBool(); }));
    }

    QQuickItem* folderEntry = nullptr;
    QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, folderEntry), Q_ARG(int, 1));
    // Triggers the entry directly; the menu itself is closed by now.
    QMetaObject::invokeMethod(folderEntry, "triggered");
    QFileDialog* dialog = nullptr;
    ASSERT_TRUE(test::pumpUntil([&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<QFileDialog*>(widget); found && found->isVisible())
                dialog = found;
        }
        return dialog != nullptr;
    }));
    EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
    // Closes the dialog without a pick, so that it doesn't stay open for the tests that follow.
    dialog->reject();
}

// 1500 bytes read as 1.5 kB because a unit is 1000 bytes; with 1024 it would come to about 1.46.
// The kind follows from the name here, since the contents are only the letter x.
TEST(FileTrayMetadata, NamesTheKindAndTheSizeInDecimalUnits)
{
    test::TemporaryHome home;
    const QString file = home.path() + QStringLiteral("/report.pdf");
    test::writeFile(file, QByteArray(1500, 'x'));
    EXPECT_EQ(file_tray_panel::metadata(file), QStringLiteral("PDF document · 1.5 kB"));
    EXPECT_EQ(file_tray_panel::metadata(home.path()), QStringLiteral("folder"));
    EXPECT_EQ(file_tray_panel::metadata(home.path() + QStringLiteral("/gone.txt")), QStringLiteral("Unavailable"));
}

TEST(FileTrayDragPicture, FansTheIconsOutByFourPointsUpToTheFourth)
{
    EXPECT_EQ(fileTrayDragIconOffset(0), QPoint(0, 0));
    EXPECT_EQ(fileTrayDragIconOffset(2), QPoint(8, 8));
    // Each icon is shifted by 4 points more than the last, up to 12 for the fourth. Further ones
    // share that place, so a drag of many files doesn't make the picture grow.
    EXPECT_EQ(fileTrayDragIconOffset(3), QPoint(12, 12));
    EXPECT_EQ(fileTrayDragIconOffset(4), QPoint(12, 12));
    const QList<QUrl> five(5, QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt")));
    // The largest shift of 12 and an icon of 36 make 48 points. At scale 2 the pixmap has twice as
    // many pixels, so the size is compared independently of the device.
    EXPECT_EQ(fileTrayDragPixmap(five, 2).deviceIndependentSize(), QSizeF(48, 48));
    EXPECT_EQ(fileTrayDragPixmap(five.mid(0, 1), 1).size(), QSize(36, 36));
}

} // namespace
} // namespace korvel

