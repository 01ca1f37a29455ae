#include "App/Shell/KorvelSettingsWindow.h"
#include "tests/App/Shell/SettingsWindowParts.h"
#include "tests/Platform/DisplayServer/X11Inspection.h"
#include "tests/support/PrivateDesktop.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <QtQuickTest/quicktest.h>

#include <set>

namespace korvel {
namespace {

// Set in the child that runs on the private desktop.
constexpr char kSettingsDesktopVariable[] = "KORVEL_SETTINGS_TEST_DESKTOP";

// The page the view shows now.
QQuickItem* currentPage(QQuickItem* item)
{
    if (item->objectName() == QLatin1String("settingsPage") && item->property("current").toBool())
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* page = currentPage(child))
            return page;
    return nullptr;
}

// Returns true once the window has done what its page asked of it: the page is laid out, the
// window manager has answered the window's requests, Qt has taken the size the server gives the
// window, and another turn of all three changes nothing. A page lays its groups out a turn after
// it is built, and the height it then reports is a new request, so a single turn can end before it.
bool settled(QQuickView& view)
{
    for (int turn = 0; turn < 10; ++turn) {
        const QSize size = view.size();
        QQuickItem* page = currentPage(view.contentItem());
        const double content = page ? page->property("contentHeight").toDouble() : -1;
        if (!QQuickTest::qWaitForPolish(&view, 30000) || !test::windowManagerRoundTrip(view)
            || !test::pumpUntil([&] { return view.size() == test::sizeOnServer(view); })
            || !QQuickTest::qWaitForPolish(&view, 30000))
            return false;
        page = currentPage(view.contentItem());
        if (view.size() == size && page && page->property("contentHeight").toDouble() == content)
            return true;
    }
    return false;
}

// Where a window whose stored geometry is `stored` (the client's, as Qt keeps it) ends up under
// openbox, and how it follows the tabs: its frame, title bar and borders included as the X
// server has it, stays inside the inset area, and every tab keeps its top edge.
void changeTabsFrom(const QRect& stored, bool someHeightsFit, bool somePageScrolls)
{
    SCOPED_TRACE(QStringLiteral("stored top %1, height %2").arg(stored.y()).arg(stored.height()).toStdString());
    test::SettingsParts parts;
    parts.defaults.setValue(QStringLiteral("KorvelCompactSettingsV3"),
                            Json{{"x", stored.x()}, {"y", stored.y()}, {"height", stored.height()}});
    KorvelSettingsWindow window(parts.defaults, parts.controller, {&parts.clipboard, &parts.search, &parts.mark},
                                parts.updates);
    ASSERT_TRUE(window.loadError().isEmpty()) << window.loadError().toStdString();
    QQuickView& view = *window.window();
    window.show();
    ASSERT_TRUE(test::pumpUntil([&] { return view.isExposed() && test::frameOnScreen(view).top() < view.y(); }, 30000))
        << "openbox frames the window";
    // The window manager places and moves the window from its own connection: what it made of
    // the window's requests shows once it has answered a later one.
    ASSERT_TRUE(settled(view)) << "openbox answers the window";
    const QRect area = view.screen()->availableGeometry().adjusted(16, 16, -16, -16);
    const auto expectInside = [&](const QRect& frame, const std::string& when) {
        EXPECT_GE(frame.top(), area.top()) << when;
        EXPECT_LE(frame.top() + frame.height(), area.top() + area.height()) << when << ": frame " << frame.top()
                                                                             << " + " << frame.height();
    };
    const int top = test::frameOnScreen(view).top();
    expectInside(test::frameOnScreen(view), "opened");

    std::set<int> heights;
    QStringList scrolled;
    for (const settings_pages::Page page : {settings_pages::Page::behavior, settings_pages::Page::feedback,
                                            settings_pages::Page::transcription, settings_pages::Page::about,
                                            settings_pages::Page::korvlets, settings_pages::Page::behavior}) {
        parts.controller.select(settings_pages::key(page));
        // The page is laid out and the window takes its height.
        ASSERT_TRUE(settled(view)) << "openbox answers the window";
        const QRect frame = test::frameOnScreen(view);
        const std::string name = settings_pages::key(page).toStdString();
        EXPECT_EQ(frame.top(), top) << name;
        expectInside(frame, name);
        heights.insert(view.height());
        QQuickItem* shown = currentPage(view.contentItem());
        ASSERT_TRUE(shown) << name;
        if (shown->property("contentHeight").toDouble() > shown->height() + 1)
            scrolled << QStringLiteral("%1 (%2 in %3)")
                            .arg(QString::fromStdString(name))
                            .arg(shown->property("contentHeight").toDouble())
                            .arg(shown->height());
    }
    EXPECT_EQ(heights.size() > 2, someHeightsFit) << "the window fits each page";
    EXPECT_EQ(!scrolled.isEmpty(), somePageScrolls)
        << "a page taller than the room below scrolls; scrolled: " << scrolled.join(QStringLiteral(", ")).toStdString();
    view.hide();
}

void changeTabsUnderTheWindowManager()
{
    // Low on the screen, where the taller pages get the room below and scroll; below the area,
    // where the window comes up to its least height and every page scrolls; above it.
    changeTabsFrom(QRect(668, 600, 584, 380), true, true);
    changeTabsFrom(QRect(668, 1000, 584, 400), false, true);
    changeTabsFrom(QRect(668, -50, 584, 600), true, false);
}

// Openbox places and frames the window, so this runs in a child on a private X server with it.
TEST(KorvelSettingsWindowOnTheDesktop, TabChangesKeepTheTopEdge)
{
    test::testOnPrivateDesktop(kSettingsDesktopVariable, changeTabsUnderTheWindowManager, {});
}

} // namespace
} // namespace korvel
