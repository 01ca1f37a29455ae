/*
 * Drives the settings window with its real pages: each test loads the window, picks a page through
 * the shared controller and pumps the event loop until the expected text can be seen. One
 * SettingsParts supplies what the window is built from, and page checks search the item tree from
 * the window's content item, so a page counts only once it is loaded and visible. The first test
 * also reads what closing leaves in the defaults; the second ends an object the pages use while
 * the window is still open.
 */
#include "App/Shell/KorvelSettingsWindow.h"
#include "Shared/LoginItem/AutostartLoginItem.h"
#include "Shared/LoginItem/KorvelLoginItemController.h"
#include "tests/App/Shell/SettingsWindowParts.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>

namespace korvel {
namespace {

// The visible item under `item` that shows `text`, or null.
QQuickItem* textItem(QQuickItem* item, const QString& text)
{
    // A hidden item hides everything under it, so the whole branch is dropped here and a page that
    // isn't showing never matches.
    if (!item->isVisible())
        return nullptr;
    // The whole text must be equal, not just contain the label. An item with no text property
    // reads as an empty string, so searching for an empty text would match the first visible item.
    if (item->property("text").toString() == text)
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = textItem(child, text))
            return found;
    return nullptr;
}

// Pages are loaded items, so the visual tree is walked.
bool showsText(QQuickItem* item, const QString& text) { return textItem(item, text) != nullptr; }

// QFontInfo tells the size of the font really used, so labels compare equally whether their size
// was set in points or in pixels.
int drawnPixelSize(QQuickItem* text) { return QFontInfo(text->property("font").value<QFont>()).pixelSize(); }

TEST(KorvelSettingsWindow, LoadsItsPagesAndKeepsItsPlace)
{
    test::SettingsParts parts;
    // These names refer into `parts` by position and copy nothing, so their order has to follow
    // the order of its members.
    auto& [defaults, preferences, controller, hotKeys, clipboard, search, mark, updates] = parts;
    updates.start();
    int whatsNewRequests = 0;
    {
        KorvelSettingsWindow window(defaults, controller, {&clipboard, &search, &mark}, updates);
        QObject::connect(&window, &KorvelSettingsWindow::whatsNewRequested, [&] { ++whatsNewRequests; });
        ASSERT_TRUE(window.loadError().isEmpty()) << window.loadError().toStdString();
        ASSERT_TRUE(window.window()->rootObject());
        window.show();
        EXPECT_EQ(window.window()->width(), 584);
        const QImage drawn = window.window()->grabWindow();
        // Alpha 255 is fully opaque; the sample lies four pixels in from the left edge and close
        // to the bottom.
        EXPECT_EQ(drawn.pixelColor(4, drawn.height() - 4).alpha(), 255) << "other windows never show through";
        controller.select(settings_pages::key(settings_pages::Page::behavior));
        EXPECT_TRUE(test::pumpUntil([&] { return showsText(window.window()->contentItem(), QStringLiteral("Ctrl+Alt+V")); }))
            << "the Activity page shows the clipboard hot key";
        controller.select(settings_pages::key(settings_pages::Page::about));
        EXPECT_TRUE(test::pumpUntil([&] {
            return showsText(window.window()->contentItem(), QStringLiteral("This copy of Korvel has no update feed."));
        })) << "the About page shows why this build does not update";
        // The QML function is called by name, so a missing or renamed one shows only as a count of
        // 0 on the next line.
        QMetaObject::invokeMethod(window.window()->rootObject(), "showWhatsNew");
        EXPECT_EQ(whatsNewRequests, 1) << "the page's what's-new card reaches the shell";
        window.window()->hide();
    }
    // Read after the inner block, so both the hide and the window's destruction have happened by
    // now.
    EXPECT_TRUE(defaults.contains(QStringLiteral("KorvelCompactSettingsV3"))) << "closing keeps the geometry";
}

// The Activity page's Startup group shows the shell's login item; at quit the shell's objects
// may end before the window, which must then stay quiet.
TEST(KorvelSettingsWindow, ShowsTheLoginItemAndOutlivesIt)
{
    test::TemporaryHome home;
    const QString executable = home.path() + QStringLiteral("/bin/korvel");
    test::writeFile(executable, "#!/bin/sh\n");
    test::SettingsParts parts;
    auto& [defaults, preferences, controller, hotKeys, clipboard, search, mark, updates] = parts;
    AutostartLoginItem service(executable);
    // Held by pointer so that it can be ended below while the window, which was given its address,
    // lives on.
    auto login = std::make_unique<KorvelLoginItemController>(defaults, service);
    KorvelSettingsWindow window(defaults, controller, {&clipboard, &search, &mark}, updates,
                                {{QStringLiteral("loginItem"), QVariant::fromValue<QObject*>(login.get())}});
    ASSERT_TRUE(window.loadError().isEmpty()) << window.loadError().toStdString();
    QStringList warnings;
    // Connected after loading, so only what goes wrong in the running pages is collected.
    QObject::connect(window.window()->engine(), &QQmlEngine::warnings, [&](const QList<QQmlError>& list) {
        for (const QQmlError& error : list)
            warnings << error.toString();
    });
    window.show();
    controller.select(settings_pages::key(settings_pages::Page::behavior));
    EXPECT_TRUE(test::pumpUntil([&] { return showsText(window.window()->contentItem(), QStringLiteral("Open at login")); }));
    // The hot-key rows are rows of the page like the others, in the same type size.
    QQuickItem* loginLabel = textItem(window.window()->contentItem(), QStringLiteral("Open at login"));
    QQuickItem* hotKeyTitle = textItem(window.window()->contentItem(), QStringLiteral("Search clipboard"));
    ASSERT_TRUE(loginLabel && hotKeyTitle);
    EXPECT_EQ(drawnPixelSize(hotKeyTitle), drawnPixelSize(loginLabel));

    login.reset();
    // Runs calls still waiting in the event queue, so warnings raised by them are counted as well.
    test::deliverPostedCalls();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
    window.window()->hide();
}

} // namespace
} // namespace korvel
