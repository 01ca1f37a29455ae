/*
 * Takes an update from a served feed to a finished install, then tests the prompt window by
 * itself. The first test serves an archive and a feed that lists it, lets the controller check,
 * and starts the install through the closure that the recording prompt was handed. A fake recorder
 * store decides when the relaunch may go ahead, so the test can look at the installed build and
 * the relaunch list on both sides of that point. The second test puts one real prompt through its
 * answers and presses the primary button of each.
 */
#include "Core/Clock.h"
#include "Core/UserDefaults.h"
#include "Platform/Updater/FeedUpdater.h"
#include "Updates/KorvelUpdateController.h"
#include "Updates/KorvelUpdatePrompt.h"
#include "tests/Platform/Updater/UpdateFixtures.h"
#include "tests/Updates/FakeBusyStores.h"
#include "tests/support/TestSupport.h"

#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <gtest/gtest.h>

namespace korvel {
namespace {

TEST(UpdateInstall, TheRelaunchWaitsWhileAStoreIsBusyAndInstallsOnceItIsIdle)
{
    test::StaticFileServer server;
    const test::Ed25519KeyPair key;
    const test::InstalledCopy copy;
    // The server hands out the same bytes that signedEntry gets, and the updater is set up with
    // the public half of the same key. A change to only one of them would end the test before the
    // install.
    const QByteArray archive = test::makeTarArchive(test::sampleReleaseEntries("#!/bin/sh\necho 58\n"));
    server.serve(QStringLiteral("/korvel-58.tar.gz"), {archive, std::nullopt});
    server.serve(QStringLiteral("/feed.json"),
                 {test::feedJson({test::signedEntry(QStringLiteral("1.3"), QStringLiteral("58"),
                                                    QStringLiteral("x86_64"),
                                                    server.url(QStringLiteral("/korvel-58.tar.gz")), archive, key)}),
                  std::nullopt});

    // These locals come before the controller so that they are destroyed after it, since it and
    // its updater are handed references and pointers to them.
    MemoryUserDefaults defaults;
    test::RecordingPrompt prompt;
    ManualClock clock;
    QStringList relaunches;
    test::BusyRecorderStore recorder;
    KorvelUpdateController controller(
        std::make_unique<FeedUpdater>(defaults,
                                      copy.setup(server.url(QStringLiteral("/feed.json")), key.publicKey(), relaunches),
                                      prompt, clock),
        defaults, &recorder, nullptr);
    controller.start();
    ASSERT_TRUE(controller.canCheckForUpdates());
    controller.requestUpdateCheck();
    // An empty install closure means that no update has been offered yet. The assertion also
    // guards the call below, because calling an empty std::function throws.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(prompt.install); }, 15000));

    // The store must be busy before install() is called; an idle one would let the swap and
    // relaunch go ahead at once.
    recorder.setBusy(true);
    prompt.install();
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.isWaitingForRecording(); }, 15000));
    EXPECT_EQ(copy.layout().currentBuild(), QStringLiteral("57")) << "held: nothing swapped";
    EXPECT_TRUE(relaunches.isEmpty());

    // A change while still busy keeps holding, once the idle check it queued has run.
    recorder.setBusy(true);
    // Without this the two expectations below would pass merely because the queued check had not
    // run yet.
    test::deliverPostedCalls();
    EXPECT_TRUE(relaunches.isEmpty());
    EXPECT_TRUE(controller.isWaitingForRecording());

    recorder.setBusy(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !relaunches.isEmpty(); }, 5000));
    // Comparing the whole list also catches a second relaunch.
    EXPECT_EQ(relaunches, QStringList{copy.layout().stableLauncherPath()});
    EXPECT_EQ(copy.layout().currentBuild(), QStringLiteral("58"));
    EXPECT_FALSE(controller.isWaitingForRecording());
    EXPECT_TRUE(prompt.failures.isEmpty()) << prompt.failures.join(u'\n').toStdString();
}

TEST(UpdatePrompt, ShowsEachAnswerWithItsButtons)
{
    // One prompt serves all the cases, so each answer must replace what the last one left: "Later"
    // from the second case has to be gone in the third.
    KorvelUpdatePrompt prompt(QStringLiteral("1.2.0"));
    int installs = 0;
    struct Case {
        const char* name;
        std::function<void()> show;
        const char* title;
        const char* primary;
        const char* secondary;
        int installsAfterPrimary;
    };
    const Case cases[] = {
        {"up to date", [&] { prompt.showUpToDate(); }, "You’re up to date", "OK", "", 0},
        {"available", [&] { prompt.showAvailable(QStringLiteral("1.3"), [&] { ++installs; }); },
         "Korvel 1.3 is available", "Install and Relaunch", "Later", 1},
        {"available, not installable", [&] { prompt.showAvailable(QStringLiteral("1.3"), {}); },
         "Korvel 1.3 is available", "OK", "", 0},
        {"failure", [&] { prompt.showFailure(QStringLiteral("The update's signature is not valid.")); },
         "Korvel could not update", "OK", "", 0},
    };
    for (const Case& c : cases) {
        // Reset here so that the count covers this case's button alone.
        installs = 0;
        c.show();
        EXPECT_EQ(prompt.title(), QString::fromUtf8(c.title)) << c.name;
        EXPECT_EQ(prompt.primaryTitle(), QString::fromUtf8(c.primary)) << c.name;
        EXPECT_EQ(prompt.secondaryTitle(), QString::fromUtf8(c.secondary)) << c.name;
        ASSERT_TRUE(prompt.loadError().isEmpty()) << prompt.loadError().toStdString();
        EXPECT_TRUE(prompt.isVisible()) << c.name;
        auto* button = prompt.window()->rootObject()->findChild<QQuickItem*>(QStringLiteral("primaryButton"));
        ASSERT_TRUE(button) << c.name;
        EXPECT_TRUE(button->isEnabled()) << c.name << ": the backdrop it is laid on leaves it enabled";
        // This emits the button's signal directly, which would work on a disabled button too,
        // hence the separate check of isEnabled() above.
        QMetaObject::invokeMethod(button, "clicked");
        EXPECT_EQ(installs, c.installsAfterPrimary) << c.name;
        EXPECT_FALSE(prompt.isVisible()) << c.name;
    }
    EXPECT_TRUE(prompt.message().contains(QStringLiteral("signature is not valid")));

    // "Later" closes without installing.
    installs = 0;
    prompt.showAvailable(QStringLiteral("1.3"), [&] { ++installs; });
    prompt.close();
    // Closing must drop the held install closure: choosing the primary answer afterwards would
    // otherwise raise the count to 1.
    prompt.choosePrimary();
    EXPECT_EQ(installs, 0);
}

} // namespace
} // namespace korvel
