/*
 * Checks over the test session's D-Bus that a tray host's left click on the status item shows its
 * menu, and that the item announces this once.
 */
#include "App/Shell/KorvelStatusItem.h"
#include "tests/Platform/FakeTrayHost.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QSignalSpy>

namespace korvel {
namespace {

// The host's left click on the item opens the menu a right click opens.
TEST(KorvelStatusItem, ALeftClickOnTheTrayItemOpensItsMenu)
{
    test::FakeTrayHost host;
    ASSERT_TRUE(host.running()) << "needs the test session bus";
    KorvelStatusItem item([] { return StatusMenuInputs{}; });
    QSignalSpy opened(&item, &KorvelStatusItem::aboutToShow);
    item.show();
    QStringList items;
    // The assignment inside the condition keeps the list that ended the wait, so `items.first()`
    // below has an entry.
    ASSERT_TRUE(test::pumpUntil([&] { return !(items = host.items()).isEmpty(); })) << "the item is shown over D-Bus";

    host.leftClick(items.first(), QPoint(40, 10));
    EXPECT_TRUE(test::pumpUntil([&] { return item.menu()->isVisible(); })) << "the menu opens";
    EXPECT_EQ(opened.count(), 1);
    item.menu()->close();
}

} // namespace
} // namespace korvel
