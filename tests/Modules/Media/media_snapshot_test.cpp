/*
 * Feeds JSON lines to the snapshot decoding at three levels: a single line, a decoder that joins
 * chunks into lines, and a stream that does this on a worker thread. Most tests build their input
 * with one helper that makes a valid line, then damage, cut or lengthen it. What they compare is
 * mainly the titles that come out, which shows both which lines were accepted and in what order.
 */
#include "Modules/Media/MediaSnapshot.h"

#include <gtest/gtest.h>

#include <QByteArrayList>

using namespace korvel;

namespace {

// The title goes in unescaped, so JSON escapes can be passed through it. Extra text follows the
// last key and must begin with a comma. No line feed is added; callers append it.
QByteArray line(const QByteArray& title, const QByteArray& extra = {})
{
    return R"({"title":")" + title + R"(","artist":"A","album":"B","elapsedTime":3.5,"duration":200,)"
           R"("playbackRate":1,"timestampEpoch":1700000000.25,"playing":true,"sourceName":"mpv",)"
           R"("bundleIdentifier":"org.mpris.MediaPlayer2.mpv","artwork":"")"
           + extra + "}";
}

// One decoder takes all the chunks, so a line cut at the end of one is completed by the next.
QStringList titlesOf(const QByteArrayList& chunks)
{
    MediaSnapshotDecoder decoder;
    QStringList titles;
    for (const QByteArray& chunk : chunks)
        decoder.receive(chunk, [&](const MediaSnapshot& s) { titles << s.title; });
    return titles;
}

TEST(MediaSnapshot, DecodesEveryKey)
{
    const auto snapshot = MediaSnapshot::decode(line("T\\u00e9"));
    ASSERT_TRUE(snapshot);
    // The fields follow the struct's order, not the order of the keys in the line.
    MediaSnapshot expected{u"Té"_qs, "A", "B", "mpv", "org.mpris.MediaPlayer2.mpv", true, 3.5, 200, 1, 1700000000.25, ""};
    EXPECT_EQ(*snapshot, expected);
}

TEST(MediaSnapshotDecoder, SplitsChunksIntoLines)
{
    const QByteArray one = line("one") + "\n", two = line("two") + "\n", three = line("three") + "\n";
    struct Case {
        const char* name;
        QByteArrayList chunks;
        QStringList titles;
    };
    // The rows with a bad line put a good one after it: the bad line must be dropped without
    // taking its neighbour along. Types are strict, so 1 is no boolean and "200" no number, while
    // 2e2 is a number.
    const QList<Case> cases{
        {"two lines and half a third", {one + two + three.left(20)}, {"one", "two"}},
        {"the rest arrives", {one + two + three.left(20), three.mid(20)}, {"one", "two", "three"}},
        {"one line over three chunks", {one.left(5), one.mid(5, 30), one.mid(35)}, {"one"}},
        {"carriage return before the feed", {line("crlf") + "\r\n"}, {"crlf"}},
        {"extra keys are ignored", {line("extra", R"(,"volume":0.5,"more":{"a":[1]})") + "\n"}, {"extra"}},
        {"no line feed yet", {line("waiting")}, {}},
        {"playing as 1", {line("x").replace("\"playing\":true", "\"playing\":1") + "\n" + two}, {"two"}},
        {"missing artwork", {line("x").replace(",\"artwork\":\"\"", "") + "\n" + two}, {"two"}},
        {"title not a string", {line("x").replace("\"title\":\"x\"", "\"title\":7") + "\n" + two}, {"two"}},
        {"duration as a string", {line("x").replace("\"duration\":200", "\"duration\":\"200\"") + "\n" + two}, {"two"}},
        {"not JSON, an array, empty", {"garbage\n[1,2]\n\n" + two}, {"two"}},
        {"an integer and an exponent are numbers", {line("n").replace("3.5", "4").replace("200", "2e2") + "\n"}, {"n"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(titlesOf(c.chunks), c.titles) << c.name;
}

TEST(MediaSnapshotDecoder, KeepsNothingPendingAfterAFinalLineFeed)
{
    MediaSnapshotDecoder decoder;
    decoder.receive(line("a") + "\n" + line("b") + "\n", [](const MediaSnapshot&) {});
    EXPECT_EQ(decoder.pendingSize(), 0);
}

// The limit also holds for a line whose end has not arrived, so endless input can't grow the
// buffer.
TEST(MediaSnapshotDecoder, DropsALineBeyondTheCapUpToItsLineFeed)
{
    MediaSnapshotDecoder decoder;
    QStringList titles;
    const auto collect = [&](const MediaSnapshot& s) { titles << s.title; };
    const QByteArray block(1024 * 1024, 'x');
    decoder.receive(line("before") + "\n{\"title\":\"", collect);
    // Runs until the blocks alone exceed the cap, whatever its size.
    for (qsizetype sent = 0; sent <= MediaSnapshotDecoder::kMaxLineBytes; sent += block.size())
        decoder.receive(block, collect);
    EXPECT_EQ(decoder.pendingSize(), 0); // nothing of the long line is kept
    // More of the same long line, still to be skipped; its line feed ends the skipping and "after"
    // is decoded.
    decoder.receive(block + "\",\"rest\":1}\n" + line("after") + "\n", collect);
    EXPECT_EQ(titles, (QStringList{"before", "after"}));
}

TEST(MediaSnapshotDecoder, DecodesALineJustUnderTheCap)
{
    MediaSnapshotDecoder decoder;
    const QByteArray base = line("big");
    const QByteArray artwork(MediaSnapshotDecoder::kMaxLineBytes - base.size(), 'A');
    QByteArray big = base;
    // Leaving out two characters makes the line two bytes shorter than the cap, or one byte
    // shorter with its line feed.
    big.replace("\"artwork\":\"\"", "\"artwork\":\"" + artwork.left(artwork.size() - 2) + "\"");
    ASSERT_LE(big.size(), MediaSnapshotDecoder::kMaxLineBytes);
    int count = 0;
    decoder.receive(big.left(1000), [&](const MediaSnapshot&) { ++count; });
    // The first chunk has no line feed and must report nothing; a report there would push the
    // count past 1.
    decoder.receive(big.mid(1000) + "\n", [&](const MediaSnapshot& s) { count += s.artwork.size() > 1000; });
    EXPECT_EQ(count, 1);
}

TEST(MediaSnapshotStream, DecodesOnItsWorkerInOrder)
{
    SerialWorker worker(QString::fromLatin1(MediaSnapshotStream::kWorkerName));
    std::vector<std::pair<QString, bool>> seen;
    {
        MediaSnapshotStream stream(worker, [&](const MediaSnapshot& s) {
            seen.emplace_back(s.title, worker.isCurrentThread());
        });
        const QByteArray all = line("1") + "\n" + line("2") + "\n" + line("3") + "\n";
        // Seven bytes are far less than a line, so each line is spread over many queued chunks and
        // decodes correctly only if they stay in order.
        for (qsizetype i = 0; i < all.size(); i += 7)
            stream.receive(all.mid(i, 7));
    } // chunks still queued are decoded after the stream has gone
    // The callback fills the vector on the worker, so the test must wait before reading it here.
    worker.waitUntilIdle();
    ASSERT_EQ(seen.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(seen[std::size_t(i)], std::make_pair(QString::number(i + 1), true));
}

} // namespace
