/*
 * Runs real Perl processes under a connection whose restart waits are driven by a manual clock.
 * Process output and exits therefore arrive by pumping the event loop, while the waits pass only
 * when a test advances the scheduler. The fixture writes a script, starts the connection on it and
 * collects snapshot titles and failure messages for the tests to compare. The cases cover restart
 * timing, stopping, launches that can't start, the command lines written to the helper, and the
 * installed paths.
 */
#include "Core/Json.h"
#include "Modules/Media/SystemMediaConnection.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <limits>

using namespace korvel;
using namespace korvel::test;

namespace {

// Holds no single quote or backslash, so the tests can paste it into a single-quoted Perl string
// unchanged.
constexpr char kSnapshotLine[] =
    R"({"title":"Song","artist":"A","album":"B","elapsedTime":1,"duration":10,"playbackRate":1,)"
    R"("timestampEpoch":0,"playing":true,"sourceName":"","bundleIdentifier":"","artwork":""})";

// Perl scripts in place of the launcher, beside a stand-in for the library.
class ConnectionTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    ManualClock clock;
    ManualScheduler scheduler{clock};
    std::vector<QString> failures;
    std::vector<QString> titles;
    // Declared last so that it is destroyed first, while the scheduler and the vectors its
    // callbacks write to still exist.
    std::unique_ptr<SystemMediaConnection> connection;

    QString path(const QString& name) const { return folder.filePath(name); }

    // Setting $| turns off Perl's output buffering, so a printed line reaches the connection at
    // once and not when the script exits.
    void writeHelper(const QByteArray& script)
    {
        writeFile(path("helper.pl"), "use strict; use warnings; $| = 1;\nmy $folder = '" + folder.path().toUtf8()
                                         + "';\n" + script);
    }
    void launch(const QByteArray& script)
    {
        writeHelper(script);
        // An empty file is enough: these scripts never load it, but a launch with no library there
        // starts nothing.
        writeFile(path("libKorvelMedia.so"), "");
        connect({"/usr/bin/perl", path("helper.pl"), path("libKorvelMedia.so")});
    }
    void connect(MediaHelperLaunch launch)
    {
        connection = std::make_unique<SystemMediaConnection>(std::move(launch), scheduler);
        // Callbacks go in before start, so that the first snapshot or failure is not missed.
        connection->setCallbacks([this](const MediaSnapshot& s) { titles.push_back(s.title); },
                                 [this](const QString& message) { failures.push_back(message); });
        connection->start();
    }
    // The helper's exit is real and takes real time, so it has to be pumped for before the manual
    // clock is moved.
    bool waitForEnd() { return pumpUntil([&] { return connection->isWaitingToRestart(); }); }
    // Moves time to just before `wait` ends and checks that nothing started, then to its end.
    void expectRestartAfter(double wait)
    {
        ASSERT_TRUE(waitForEnd());
        scheduler.advance(seconds(wait - 0.01));
        EXPECT_FALSE(connection->isRunning()) << "restarted before " << wait << " s";
        scheduler.advance(seconds(0.01));
        EXPECT_TRUE(connection->isRunning()) << "not restarted after " << wait << " s";
    }
};

// The wait doubles after each exit and stops at 30 s, where a further doubling would give 32.
// Seven exits are awaited, and each one reports a single failure.
TEST_F(ConnectionTest, RestartsAnEndingHelperWithGrowingWaits)
{
    launch("exit 1;\n");
    for (double wait : {1, 2, 4, 8, 16, 30, 30})
        expectRestartAfter(wait);
    EXPECT_EQ(failures, std::vector<QString>(7, "Reconnecting to system media…"));
}

// Each launch appends a line to a file and counts the lines, because a new process has no other
// memory of earlier runs.
TEST_F(ConnectionTest, ASnapshotBringsTheWaitBackToOneSecond)
{
    // The third launch reports a snapshot before it ends.
    launch(R"(
        open(my $count, '>>', "$folder/launches") or die; print $count "x\n"; close $count;
        open($count, '<', "$folder/launches") or die; my @launches = <$count>;
        print ')" + QByteArray(kSnapshotLine) + R"(', "\n" if @launches == 3;
        exit 0;
    )");
    // The first two exits wait 1 and 2 s. The third launch sends a snapshot, so its exit waits 1 s
    // again instead of 4, and the fourth goes on to 2.
    for (double wait : {1, 2, 1, 2})
        expectRestartAfter(wait);
    EXPECT_EQ(titles, std::vector<QString>{"Song"});
}

TEST_F(ConnectionTest, StopWhileWaitingCancelsTheRestart)
{
    launch("exit 0;\n");
    ASSERT_TRUE(waitForEnd());
    connection->stop();
    // Well past the longest wait of 30 s, so a restart still scheduled would show. The one failure
    // comes from the exit; stopping adds none.
    scheduler.advance(seconds(120));
    EXPECT_FALSE(connection->isRunning());
    EXPECT_EQ(failures.size(), 1u);
}

// The helper prints every 2 ms, so output is likely to be in flight when stop is called. Titles
// seen up to then are counted, and whatever follows must come from the second launch alone. Its
// sleep keeps it running, so no exit adds a failure.
TEST_F(ConnectionTest, StopLetsNoCallbackOfTheHelperArrive)
{
    launch("while (1) { print '" + QByteArray(kSnapshotLine) + "', \"\\n\"; select(undef, undef, undef, 0.002); }\n");
    ASSERT_TRUE(pumpUntil([&] { return !titles.empty(); }));
    connection->stop();
    const std::size_t seen = titles.size();
    // A new launch's snapshot comes through the same decoding behind anything of the old helper's.
    writeHelper("print '" + QByteArray(kSnapshotLine).replace("\"Song\"", "\"Latest\"") + "', \"\\n\"; sleep 30;\n");
    connection->start();
    ASSERT_TRUE(pumpUntil([&] { return titles.size() > seen; }));
    EXPECT_EQ(std::vector(titles.begin() + std::ptrdiff_t(seen), titles.end()), std::vector<QString>{"Latest"});
    EXPECT_TRUE(failures.empty());
    EXPECT_FALSE(connection->isWaitingToRestart());
}

TEST_F(ConnectionTest, AMissingScriptOrLibraryStartsNothing)
{
    writeFile(path("helper.pl"), "exit 0;\n");
    writeFile(path("libKorvelMedia.so"), "");
    // One launch each for a missing script, a missing library, a missing interpreter, and a folder
    // where the script should be.
    const MediaHelperLaunch launches[] = {
        {"/usr/bin/perl", path("missing.pl"), path("libKorvelMedia.so")},
        {"/usr/bin/perl", path("helper.pl"), path("missing.so")},
        {path("no-perl"), path("helper.pl"), path("libKorvelMedia.so")},
        {"/usr/bin/perl", folder.path(), path("libKorvelMedia.so")},
    };
    for (const MediaHelperLaunch& launch : launches) {
        failures.clear();
        connect(launch);
        // Longer than any restart wait, so a launch wrongly treated as a helper that ended would
        // have tried again.
        scheduler.advance(seconds(60));
        ASSERT_TRUE(pumpUntil([&] { return !failures.empty(); })) << launch.scriptPath.toStdString();
        // Lets a second report come in before the exact comparison below, which allows just one.
        deliverPostedCalls();
        EXPECT_FALSE(connection->isRunning()) << launch.scriptPath.toStdString();
        EXPECT_EQ(failures, std::vector<QString>{"System media couldn’t start. Reopen Korvel to try again."});
    }
}

TEST_F(ConnectionTest, RunsPerlWithTheScriptAndLibraryAndWritesOneLinePerCommand)
{
    connection = nullptr;
    connection = std::make_unique<SystemMediaConnection>(
        MediaHelperLaunch{"/usr/bin/perl", path("helper.pl"), path("libKorvelMedia.so")}, scheduler);
    connection->send("next"); // no helper yet: nothing written, nothing fails
    // The script records its own path and its arguments, then copies its input to a file.
    // Autoflush makes the copied lines visible while it still runs.
    launch(R"(
        open(my $out, '>', "$folder/argv") or die; print $out join("\n", $0, @ARGV); close $out;
        open($out, '>', "$folder/commands") or die; $out->autoflush(1);
        while (my $line = <STDIN>) { print $out $line; }
    )");
    // The script writes the file after creating it: wait for the whole text.
    const QByteArray expected = (path("helper.pl") + "\n" + path("libKorvelMedia.so")).toUtf8();
    EXPECT_TRUE(pumpUntil([&] { return QFile::exists(path("argv")) && readFile(path("argv")) == expected; }))
        << readFile(path("argv")).toStdString();

    connection->send("seek", 12.5, false);
    connection->send("next");
    ASSERT_TRUE(pumpUntil([&] { return QFile::exists(path("commands")) && readFile(path("commands")).count('\n') == 2; }));
    // JSON has no infinity, so this command has no valid line to send.
    connection->send("seek", std::numeric_limits<double>::infinity(), true); // can't be written: ends the helper
    ASSERT_TRUE(waitForEnd());
    const QList<QByteArray> lines = readFile(path("commands")).split('\n');
    // Two commands and the empty piece after the last line feed: nothing of the infinite seek was
    // written.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(*parseJson(lines[0]), (Json{{"command", "seek"}, {"position", 12.5}, {"playing", false}}));
    // Position and playing are left out when not given, rather than sent as null.
    EXPECT_EQ(*parseJson(lines[1]), (Json{{"command", "next"}}));
    EXPECT_EQ(lines[2], "");
}

// The helper sleeps after closing its input, so the restart must come from the failed write and
// not from an exit. Early sends may still succeed, before the script has closed the pipe.
TEST_F(ConnectionTest, WritingToAHelperThatClosedItsInputRestartsIt)
{
    launch("close STDIN; sleep 30;\n");
    // Sent again until a write meets the closed pipe.
    EXPECT_TRUE(pumpUntil([&] {
        connection->send("toggle");
        return connection->isWaitingToRestart();
    })) << "this process survived the broken pipe";
    EXPECT_EQ(failures, std::vector<QString>{"Reconnecting to system media…"});
}

// Script and library are found from the parent of the executable's folder: /opt/korvel/bin leads
// to share/korvel and lib/korvel under /opt/korvel.
TEST(MediaHelperLaunch, FindsTheBridgeBesideTheExecutable)
{
    const MediaHelperLaunch launch = MediaHelperLaunch::besideExecutable("/opt/korvel/bin");
    EXPECT_EQ(launch.interpreterPath, "/usr/bin/perl");
    EXPECT_EQ(launch.scriptPath, "/opt/korvel/share/korvel/korvel-media.pl");
    EXPECT_EQ(launch.libraryPath, "/opt/korvel/lib/korvel/libKorvelMedia.so");
}

} // namespace
