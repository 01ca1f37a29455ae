#include "App/Shell/KorvelSettingsWindow.h"
#include "tests/App/Shell/SettingsWindowParts.h"
#include "tests/support/PrivateDesktop.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickView>
#include <QScreen>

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

// The body, under openbox: the window opens low on the screen, where the tallest pages do
// not fit below its top edge; every tab keeps that edge where it is, and such a page gets the
// room down to the inset area's bottom and scrolls.
void changeTabsUnderTheWindowManager()
{
    test::SettingsParts parts;
    parts.defaults.setValue(QStringLiteral("KorvelCompactSettingsV3"), Json{{"x", 668}, {"y", 600}, {"height", 380}});
    KorvelSettingsWindow window(parts.defaults, parts.controller, {&parts.clipboard, &parts.search, &parts.mark},
                                parts.updates);
    ASSERT_TRUE(window.loadError().isEmpty()) << window.loadError().toStdString();
    QQuickView& view = *window.window();
    window.show();
    ASSERT_TRUE(test::pumpUntil([&] { return view.isExposed() && view.frameGeometry().top() < view.y(); }, 5000))
        << "openbox frames the window";
    test::pumpFor(500);
    const int top = view.frameGeometry().top();
    const QRect area = view.screen()->availableGeometry().adjusted(16, 16, -16, -16);
    ASSERT_GT(top, area.top());

    std::set<int> heights;
    bool scrolled = false;
    for (const settings_pages::Page page : {settings_pages::Page::behavior, settings_pages::Page::feedback,
                                            settings_pages::Page::transcription, settings_pages::Page::about,
                                            settings_pages::Page::korvlets, settings_pages::Page::behavior}) {
        parts.controller.select(settings_pages::key(page));
        test::pumpFor(400);
        const QRect frame = view.frameGeometry();
        const std::string name = settings_pages::key(page).toStdString();
        EXPECT_EQ(frame.top(), top) << name;
        EXPECT_LE(frame.top() + frame.height(), area.top() + area.height()) << name;
        heights.insert(view.height());
        QQuickItem* shown = currentPage(view.contentItem());
        ASSERT_TRUE(shown) << name;
        if (shown->property("contentHeight").toDouble() > shown->height() + 1)
            scrolled = true;
    }
    EXPECT_GT(heights.size(), 2u) << "the window fits each page";
    EXPECT_TRUE(scrolled) << "a page taller than the room below scrolls";
    view.hide();
}

// Openbox places and frames the window, so this runs in a child on a private X server with it.
TEST(KorvelSettingsWindowOnTheDesktop, TabChangesKeepTheTopEdge)
{
    test::testOnPrivateDesktop(kSettingsDesktopVariable, changeTabsUnderTheWindowManager, {});
}

} // namespace
} // namespace korvel
