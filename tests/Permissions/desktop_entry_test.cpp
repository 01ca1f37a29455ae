#include "Permissions/KorvelAccessibilityPanel.h"
#include "Platform/ApplicationIdentity.h"
#include "tests/support/HeldFolder.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QStandardPaths>

namespace korvel {
namespace {

// Korvel's desktop entry is read, and its icon's image written, on the helper's worker: while
// every open in the entry's folder and in the cache folder is held, the main thread opens
// nothing there, and the card shows the entry's name, then its icon, as each is let go.
TEST(AccessibilityHelper, WhileTheEntryAndTheIconFoldersAreHeldNothingWaitsOnTheMainThread)
{
    test::TemporaryHome home;
    const QString applications = home.dataHome() + QStringLiteral("/applications");
    const QString entry = applications + u'/' + QLatin1String(kDesktopID) + QStringLiteral(".desktop");
    const QString iconFile = home.path() + QStringLiteral("/icons/korvel.png");
    QImage picture(216, 216, QImage::Format_ARGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(QDir().mkpath(home.path() + QStringLiteral("/icons")) && picture.save(iconFile, "PNG"));
    test::writeFile(entry, "[Desktop Entry]\nType=Application\nName=Korvel Nightly\nIcon=" + iconFile.toUtf8() + "\n");
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    ASSERT_TRUE(QDir().mkpath(cache));
    test::HeldFolder entryFolder(applications);
    test::HeldFolder cacheFolder(cache);
    if (!entryFolder.unavailable().isEmpty())
        GTEST_SKIP() << entryFolder.unavailable().toStdString();

    KorvelAccessibilityState state;
    KorvelAccessibilityHelper helper(state, KorvelAccessibilityHelper::runningExecutable(), {});
    entryFolder.hold();
    cacheFolder.hold();
    helper.findThisApplication();
    ASSERT_TRUE(test::pumpUntil([&] { return entryFolder.waiting() > 0; })) << "the entry is read on the worker";
    EXPECT_EQ(helper.appName(), QStringLiteral("Korvel"));
    entryFolder.release();
    ASSERT_TRUE(test::pumpUntil([&] { return cacheFolder.waiting() > 0; })) << "the icon is written on the worker";
    EXPECT_EQ(helper.appName(), QStringLiteral("Korvel Nightly"));
    EXPECT_EQ(helper.appUrl(), QUrl::fromLocalFile(entry));
    EXPECT_TRUE(helper.appIcon().isEmpty());
    cacheFolder.release();
    ASSERT_TRUE(test::pumpUntil([&] { return !helper.appIcon().isEmpty(); }));
    EXPECT_EQ(entryFolder.ownThreadOpens(), 0);
    EXPECT_EQ(cacheFolder.ownThreadOpens(), 0);
    EXPECT_FALSE(entryFolder.timedOut() || cacheFolder.timedOut());
    EXPECT_EQ(QImage(helper.appIcon().toLocalFile()).size(), QSize(108, 108));
}

} // namespace
} // namespace korvel
