/*
 * Drives a FeedUpdater through whole rounds against a local server and a temporary install: read
 * the feed, offer a build, download, verify, unpack, switch the current release and relaunch. The
 * fixture serves a good release 58 to a copy running 57, and tests bend the feed, the archive or
 * the setup from there. Outcomes are read from the recording prompt, the delegate, the relaunch
 * list, the server's request log and the folders on disk. Updater and server share one event loop,
 * so the tests wait with qWaitFor(), which keeps it running.
 */
#include "Core/Clock.h"
#include "Core/UserDefaults.h"
#include "Platform/Updater/FeedUpdater.h"
#include "Platform/Updater/VersionComparator.h"
#include "tests/Platform/Updater/UpdateFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace korvel {
namespace {

using test::readFileOrEmpty;
using test::TarEntry;

// Offers the item with the highest build and lets every relaunch go at once.
class PlainDelegate final : public UpdaterDelegate {
public:
    std::optional<std::size_t> bestValidUpdate(const std::vector<UpdateFeedItem>& items) override
    {
        // Stays empty for an empty list. A later item must compare strictly higher to win, so of
        // two equal builds the earlier one is kept.
        std::optional<std::size_t> best;
        for (std::size_t i = 0; i < items.size(); ++i)
            if (!best || compareVersions(items[*best].buildVersion, items[i].buildVersion) < 0)
                best = i;
        return best;
    }
    bool shouldPostponeRelaunch(std::function<void()>) override
    {
        // Returning false lets the relaunch go ahead, so the callback for resuming it later is not
        // needed.
        ++relaunchRequests;
        return false;
    }
    void updateAborted(const QString& error) override { aborts.append(error); }

    int relaunchRequests = 0;
    QStringList aborts;
};

class FeedUpdaterTest : public ::testing::Test {
protected:
    FeedUpdaterTest()
    {
        // The archive must exist before the feed is built, since entry58() measures, hashes and
        // signs it.
        archive = test::makeTarArchive(test::sampleReleaseEntries(program));
        server.serve(QStringLiteral("/korvel-58.tar.gz"), {archive, std::nullopt});
        serveFeed({entry58()});
    }

    test::FeedEntry entry58() const
    {
        // Made afresh on each call, so a test can change the entry it gets without touching the
        // one already served.
        return test::signedEntry(QStringLiteral("1.3"), QStringLiteral("58"), QStringLiteral("x86_64"),
                                 server.url(QStringLiteral("/korvel-58.tar.gz")), archive, key);
    }
    void serveFeed(const std::vector<test::FeedEntry>& entries)
    {
        server.serve(QStringLiteral("/feed.json"), {test::feedJson(entries), std::nullopt});
    }
    std::unique_ptr<FeedUpdater> makeUpdater(FeedUpdaterSetup setup)
    {
        // The updater works with the fixture's own defaults, prompt, clock and delegate. Tests
        // hold it in a local variable, so it is gone before they are.
        auto updater = std::make_unique<FeedUpdater>(defaults, std::move(setup), prompt, clock);
        updater->setDelegate(&delegate);
        return updater;
    }
    std::unique_ptr<FeedUpdater> makeUpdater() { return makeUpdater(setup()); }
    FeedUpdaterSetup setup() const
    {
        return copy.setup(server.url(QStringLiteral("/feed.json")), key.publicKey(), relaunches);
    }
    // Runs a check the user starts and waits until it has been answered.
    void checkNow(FeedUpdater& updater)
    {
        // Counts all three kinds of answer, so the wait below ends whichever way the check turns
        // out.
        const auto answers = [this] { return prompt.upToDate + prompt.available.size() + prompt.failures.size(); };
        const qsizetype before = answers();
        ASSERT_TRUE(updater.canCheckForUpdates());
        updater.checkForUpdates();
        // A check may be answered before checkForUpdates() returns, and the updater is then idle
        // again. The busy state can be tested only while no answer is in.
        if (answers() == before) {
            EXPECT_FALSE(updater.canCheckForUpdates()) << "no second check while one runs";
        }
        // 15 seconds outlast the setup's 10-second request timeout, so a stalled request can still
        // arrive as a failure instead of ending the wait.
        ASSERT_TRUE(QTest::qWaitFor([&] { return answers() > before; }, 15000));
        EXPECT_TRUE(updater.canCheckForUpdates());
    }
    // Accepts the offer and waits until the install relaunched or failed.
    void installOffer()
    {
        ASSERT_TRUE(prompt.install);
        // An install ends in a relaunch or a failure. Counting both from their present values lets
        // one test install more than once.
        const qsizetype before = relaunches.size() + prompt.failures.size();
        prompt.install();
        ASSERT_TRUE(QTest::qWaitFor([&] { return relaunches.size() + prompt.failures.size() > before; }, 15000));
    }

    // Differs from the installed program, which prints 57, so reading a program file tells which
    // release it belongs to.
    const QByteArray program = "#!/bin/sh\necho korvel 58\n";
    QByteArray archive;
    test::StaticFileServer server;
    test::Ed25519KeyPair key;
    test::InstalledCopy copy;
    MemoryUserDefaults defaults;
    test::RecordingPrompt prompt;
    PlainDelegate delegate;
    // Time stands still unless a test moves it, so a recorded check date can be compared with
    // now() exactly.
    ManualClock clock{ReferenceDate{800000000}};
    // Mutable because setup() is const yet hands out a reference through which relaunches are
    // recorded.
    mutable QStringList relaunches;
};

TEST_F(FeedUpdaterTest, InstallAndRelaunchUnpacksTheReleaseAndStartsTheStableLauncherOnce)
{
    auto updater = makeUpdater();
    EXPECT_FALSE(updater->canCheckForUpdates()) << "not before it starts";
    ASSERT_EQ(updater->start(), std::nullopt);
    EXPECT_TRUE(updater->automaticallyChecksForUpdates());
    EXPECT_FALSE(updater->automaticallyDownloadsUpdates());

    checkNow(*updater);
    EXPECT_EQ(prompt.available, QStringList{QStringLiteral("1.3")});
    EXPECT_EQ(updater->lastUpdateCheckDate(), clock.now());
    // The whole log is compared, so a request for the archive made before the offer is accepted
    // would fail here.
    EXPECT_EQ(server.requests(), QStringList{QStringLiteral("/feed.json")}) << "nothing downloads before the user says so";

    installOffer();
    const QString release = copy.layout().releasePath(QStringLiteral("58"));
    EXPECT_EQ(readFileOrEmpty(release + QStringLiteral("/bin/korvel")), program);
    EXPECT_EQ(readFileOrEmpty(release + QStringLiteral("/lib/korvel/libKorvelMedia.so")), QByteArray(70000, 'm'));
    EXPECT_EQ(copy.layout().currentBuild(), QStringLiteral("58"));
    // The relaunch goes through the layout's launcher path and not the path inside release 58.
    EXPECT_EQ(relaunches, QStringList{copy.layout().stableLauncherPath()});
    EXPECT_EQ(delegate.relaunchRequests, 1);
    EXPECT_TRUE(prompt.failures.isEmpty()) << prompt.failures.join(u'\n').toStdString();
    EXPECT_TRUE(QDir(copy.downloadFolder()).isEmpty()) << "the archive goes once it is unpacked";

    // Accepting again, or quitting now, starts nothing more: a relaunch of the ready build
    // would come at once, and a download marks the updater busy as it begins.
    prompt.install();
    updater->installOnQuit();
    EXPECT_EQ(relaunches.size(), 1);
    EXPECT_TRUE(updater->canCheckForUpdates()) << "no download began";
}

TEST_F(FeedUpdaterTest, AnAutomaticDownloadBecomesCurrentAtQuit)
{
    defaults.setBool(QStringLiteral("korvel.updates.automaticallyDownloads"), true);
    // The local variable hides the method of the same name, hence the explicit this.
    FeedUpdaterSetup setup = this->setup();
    // Replaces the fixture's delay of an hour, so the check starts by itself once the event loop
    // runs.
    setup.firstCheckDelay = std::chrono::milliseconds(0);
    auto updater = makeUpdater(std::move(setup));
    ASSERT_EQ(updater->start(), std::nullopt);
    // An automatic download shows no prompt, so there is no answer to count; the ready build is
    // the sign that it has finished.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !updater->readyBuild().isEmpty(); }, 15000));
    EXPECT_EQ(updater->readyBuild(), QStringLiteral("58"));
    EXPECT_EQ(copy.layout().currentBuild(), QStringLiteral("57")) << "nothing changes while Korvel runs";
    EXPECT_TRUE(prompt.available.isEmpty());

    updater->installOnQuit();
    EXPECT_EQ(copy.layout().currentBuild(), QStringLiteral("58"));
    // The launcher path now leads to the program of 58, although nothing was relaunched.
    EXPECT_EQ(readFileOrEmpty(copy.layout().stableLauncherPath()), program);
    EXPECT_TRUE(relaunches.isEmpty());
}

TEST_F(FeedUpdaterTest, OnlyANewerBuildIsOffered)
{
    const auto item = [&](const char* build) {
        return test::signedEntry(QStringLiteral("1.2"), QString::fromLatin1(build), QStringLiteral("x86_64"),
                                 server.url(QStringLiteral("/korvel-58.tar.gz")), archive, key);
    };
    // The highest build here is 57, the one already running. Compared as text, "9" would beat "57"
    // and be offered, so the list also checks that builds compare as numbers.
    serveFeed({item("12"), item("57"), item("9")});
    auto updater = makeUpdater();
    ASSERT_EQ(updater->start(), std::nullopt);
    checkNow(*updater);
    EXPECT_EQ(prompt.upToDate, 1);
    EXPECT_TRUE(prompt.available.isEmpty());
    EXPECT_EQ(updater->lastUpdateCheckDate(), clock.now());

    // Nor is another machine's build.
    test::FeedEntry other = entry58();
    // Build 58 is newer than 57, so the architecture, which the setup gives as x86_64, is all that
    // rules this entry out.
    other.architecture = QStringLiteral("riscv64");
    serveFeed({other});
    checkNow(*updater);
    EXPECT_EQ(prompt.upToDate, 2);
    // Covers both checks: neither may have asked for an archive.
    EXPECT_EQ(server.requests().filter(QStringLiteral(".tar")), QStringList());
}

TEST_F(FeedUpdaterTest, ARejectedDownloadLeavesNothingUnpackedAndCurrentUnchanged)
{
    using Kind = TarEntry::Kind;
    // The extra entry comes last, after a complete good release, so the check for leftovers also
    // covers good entries unpacked before the bad one is met.
    const auto archiveWith = [&](TarEntry extra) {
        std::vector<TarEntry> entries = test::sampleReleaseEntries(program);
        entries.push_back(std::move(extra));
        return test::makeTarArchive(entries);
    };
    struct Case {
        const char* name;
        // Changes the feed entry, the served file or both, before either reaches the server.
        std::function<void(test::FeedEntry&, test::StaticFileServer::File&)> change;
    };
    const test::Ed25519KeyPair otherKey;
    // The cases break different promises of the entry. A foreign signature leaves length and hash
    // correct, a wrong hash leaves the signature correct, and a flipped byte keeps the length, so
    // no single check could catch them all.
    const Case cases[] = {
        {"bad signature", [&](auto& entry, auto&) { entry.signature = otherKey.sign(archive); }},
        {"wrong SHA-256", [&](auto& entry, auto&) { entry.sha256 = QByteArray(32, '\x01'); }},
        {"short body",
         [&](auto&, auto& file) {
             // The response header agrees with the shortened body; it is the feed entry that still
             // gives the full length and hash.
             file.body.chop(100);
             file.announcedLength = file.body.size();
         }},
        {"overlong body",
         [&](auto&, auto& file) {
             file.body.append(QByteArray(5000, 'x'));
             file.announcedLength = file.body.size();
         }},
        {"body longer than its header", [&](auto&, auto& file) { file.body.append(QByteArray(5000, 'x')); }},
        {"flipped byte", [&](auto&, auto& file) { file.body[file.body.size() / 2] ^= 0x20; }},
        {"http to another host",
         [&](auto& entry, auto&) { entry.url = QUrl(QStringLiteral("http://updates.korvel.example/korvel-58.tar.gz")); }},
        {"missing archive", [&](auto& entry, auto&) { entry.url = server.url(QStringLiteral("/nothing.tar.gz")); }},
    };
    const auto signedArchive = [&](const char* name, const QByteArray& bytes) {
        return Case{name, [&, bytes](auto& entry, auto& file) {
                        // The entry is signed again for the new bytes, so length, hash and
                        // signature all hold and only the archive's contents are left to refuse.
                        // The bytes are captured by value because the caller passes a temporary.
                        file.body = bytes;
                        entry = test::signedEntry(entry.displayVersion, entry.buildVersion, entry.architecture,
                                                  entry.url, bytes, key);
                    }};
    };
    std::vector<Case> all(std::begin(cases), std::end(cases));
    all.push_back(signedArchive("entry ../x", archiveWith(TarEntry::file(QStringLiteral("../x"), "x"))));
    all.push_back(signedArchive("entry /etc/x", archiveWith(TarEntry::file(QStringLiteral("/etc/x"), "x"))));
    // Two levels up from the release's own folder, the target lies outside the release.
    all.push_back(signedArchive("link out", archiveWith(TarEntry::link(QStringLiteral("./out"), Kind::symlink, QStringLiteral("../..")))));
    all.push_back(signedArchive("device", archiveWith(TarEntry::special(QStringLiteral("./null"), Kind::characterDevice))));

    // The cases share one server and one installed copy. Feed, file, prompt and aborts are set
    // anew each round; releases and relaunches are not, since no case may change them.
    for (const Case& c : all) {
        test::FeedEntry entry = entry58();
        test::StaticFileServer::File file{archive, std::nullopt};
        c.change(entry, file);
        server.serve(QStringLiteral("/korvel-58.tar.gz"), file);
        serveFeed({entry});
        // Also drops the previous round's install callback, whose updater is already destroyed, so
        // installOffer() cannot run a stale offer.
        prompt = {};
        delegate.aborts.clear();

        auto updater = makeUpdater();
        ASSERT_EQ(updater->start(), std::nullopt) << c.name;
        checkNow(*updater);
        // The feed itself is well formed, so the build is offered as usual; the refusal comes once
        // the user accepts.
        ASSERT_EQ(prompt.available.size(), 1) << c.name;
        installOffer();
        EXPECT_EQ(prompt.failures.size(), 1) << c.name;
        EXPECT_EQ(delegate.aborts, prompt.failures) << c.name << ": the controller drops a held relaunch";
        EXPECT_EQ(copy.releases(), QStringList{QStringLiteral("57")}) << c.name;
        EXPECT_EQ(copy.layout().currentBuild(), QStringLiteral("57")) << c.name;
        EXPECT_TRUE(QDir(copy.downloadFolder()).isEmpty()) << c.name << ": the download is deleted";
        EXPECT_TRUE(relaunches.isEmpty()) << c.name;
        EXPECT_TRUE(updater->canCheckForUpdates()) << c.name;
        // A rejected build must not count as ready, or quitting would make it current.
        updater->installOnQuit();
        EXPECT_EQ(copy.layout().currentBuild(), QStringLiteral("57")) << c.name;
    }
}

TEST_F(FeedUpdaterTest, AFeedThatCannotBeTrustedOrReadOffersNothing)
{
    struct Case {
        const char* name;
        QString feedURL;
        QByteArray body;
        std::optional<qint64> announcedLength;
    };
    // The wrapper adds 12 characters to the limit's worth of spaces. The text is valid JSON with
    // no items, so without the size limit the check would end as "up to date" and not as a
    // failure.
    const QByteArray oversized =
        "{\"items\":[" + QByteArray(kUpdateFeedByteLimit, ' ') + "]}";
    const Case cases[] = {
        {"oversized feed", QStringLiteral("/big.json"), oversized, std::nullopt},
        {"oversized feed without a length", QStringLiteral("/big-unannounced.json"), oversized, 10},
        {"not a feed", QStringLiteral("/noise.json"), "<html>", std::nullopt},
        {"missing feed", QStringLiteral("/missing.json"), {}, std::nullopt},
        {"http to another host", QStringLiteral("http://updates.korvel.example/feed.json"), {}, std::nullopt},
        {"another scheme", QStringLiteral("file:///etc/passwd"), {}, std::nullopt},
    };
    for (const Case& c : cases) {
        QString url = c.feedURL;
        // A leading slash marks a path on the test server; the other addresses are used as they
        // stand.
        if (url.startsWith(u'/')) {
            // A case without a body is never served, so the server answers it with a 404.
            if (!c.body.isEmpty())
                server.serve(url, {c.body, c.announcedLength});
            url = server.url(url).toString();
        }
        defaults.setString(QStringLiteral("korvel.updates.feedURL"), url);
        prompt = {};
        auto updater = makeUpdater();
        ASSERT_EQ(updater->start(), std::nullopt) << c.name;
        EXPECT_EQ(updater->feedURL(), QUrl(url)) << c.name << ": the setting replaces the build's feed";
        checkNow(*updater);
        EXPECT_EQ(prompt.failures.size(), 1) << c.name;
        EXPECT_TRUE(prompt.available.isEmpty()) << c.name;
        // A failed check leaves the date unset, whereas a check that finds nothing newer records
        // it.
        EXPECT_FALSE(updater->lastUpdateCheckDate()) << c.name;
    }
}

TEST_F(FeedUpdaterTest, ARunFromOutsideTheLayoutChecksButDownloadsNothing)
{
    // With automatic downloads on, a download would start without any click, so its absence shows
    // that the run's location prevents it.
    defaults.setBool(QStringLiteral("korvel.updates.automaticallyDownloads"), true);
    FeedUpdaterSetup setup = this->setup();
    // This path lies outside the temporary install, so the running program belongs to none of its
    // releases.
    setup.executablePath = QDir::temp().filePath(QStringLiteral("build/bin/korvel"));
    setup.firstCheckDelay = std::chrono::milliseconds(0);
    auto updater = makeUpdater(std::move(setup));
    EXPECT_FALSE(updater->canInstall());
    ASSERT_EQ(updater->start(), std::nullopt);
    // Unlike an automatic download, which stays quiet, a run that cannot install tells the user of
    // the new version.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prompt.available.isEmpty(); }, 15000));
    EXPECT_EQ(prompt.available, QStringList{QStringLiteral("1.3")});
    EXPECT_FALSE(prompt.install) << "it says a newer version exists, and offers no install";

    // checkNow() also found the updater idle after the answer: a download would begin with it.
    checkNow(*updater);
    EXPECT_EQ(prompt.available.size(), 2);
    EXPECT_FALSE(prompt.install);
    EXPECT_EQ(server.requests().filter(QStringLiteral(".tar")), QStringList());
    EXPECT_EQ(copy.releases(), QStringList{QStringLiteral("57")});
}

TEST_F(FeedUpdaterTest, StartFailsWithoutAFeedOrAKey)
{
    FeedUpdaterSetup noFeed = setup();
    noFeed.builtInFeedURL = QUrl();
    auto updater = makeUpdater(std::move(noFeed));
    // The same setting is on by default when a feed is set, as the first test shows.
    EXPECT_FALSE(updater->automaticallyChecksForUpdates());
    EXPECT_EQ(updater->start(), QStringLiteral("This copy of Korvel has no update feed."));
    EXPECT_FALSE(updater->canCheckForUpdates());

    FeedUpdaterSetup noKey = setup();
    noKey.publicKey = {};
    updater = makeUpdater(std::move(noKey));
    // start() returns a message on failure and nothing on success; here it matters only that there
    // is one.
    EXPECT_TRUE(updater->start());
    EXPECT_FALSE(updater->canCheckForUpdates());
}

TEST_F(FeedUpdaterTest, StartRemovesWhatACrashMidInstallLeft)
{
    // Sets up three leftovers: a half-unpacked release, a link prepared to replace the current
    // one, and a downloaded archive.
    const QString partial = copy.layout().releasePath(QStringLiteral("58.partial"));
    QDir().mkpath(partial + QStringLiteral("/bin"));
    const QString next = copy.layout().currentPath() + QStringLiteral(".new");
    // The relative target is resolved from the link's own folder and leads to the partial release.
    ASSERT_TRUE(QFile::link(QStringLiteral("releases/58.partial"), next));
    QDir().mkpath(copy.downloadFolder());
    QFile stale(copy.downloadFolder() + QStringLiteral("/korvel-58.download"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();

    auto updater = makeUpdater();
    ASSERT_EQ(updater->start(), std::nullopt);
    EXPECT_EQ(copy.releases(), QStringList{QStringLiteral("57")});
    // Asks about the link itself: with the partial release gone a remaining link would dangle, and
    // exists(), which follows links, would report it as absent.
    EXPECT_FALSE(QFileInfo(next).isSymLink());
    // The cleanup must spare the release in use.
    EXPECT_EQ(copy.layout().currentBuild(), QStringLiteral("57"));
    EXPECT_FALSE(stale.exists());
}

} // namespace
} // namespace korvel
