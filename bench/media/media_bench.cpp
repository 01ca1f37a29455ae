// Building and writing one snapshot line with a 2 MB cover, as the bridge does per change.
#include "MediaBridge/Base64.h"
#include "MediaBridge/NowPlayingSnapshot.h"
#include "MediaBridge/PlayerReading.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

namespace {

using namespace korvel::media;

// Times building a snapshot from a hand-made player reading and writing it out, with the cover
// given as a file URL, as a base64 data URL, or not at all. The three cases share one loop and
// differ only in the art URL, so their gap is the cost of the cover.
constexpr std::size_t kCoverBytes = 2 * 1024 * 1024;

std::string coverBytes()
{
    // The fixed seed gives the same bytes on every run, which keeps results comparable.
    std::mt19937 random(7);
    std::string bytes(kCoverBytes, '\0');
    for (auto& byte : bytes)
        byte = static_cast<char>(random());
    return bytes;
}

// Builds by hand what a player would report over MPRIS, where times are in microseconds: a length
// of 245 s and a position of 61.5 s. The position's read time equals the time passed to
// buildSnapshot(), so no playing time has elapsed between them.
PlayerReading readingWithArt(const std::string& artUrl)
{
    PlayerReading reading;
    reading.busName = "org.mpris.MediaPlayer2.bench";
    reading.root["Identity"] = BusValue{'s', std::string("Bench Player")};
    reading.player["PlaybackStatus"] = BusValue{'s', std::string("Playing")};
    reading.player["Rate"] = BusValue{'d', 1.0};
    auto metadata = std::make_shared<BusDict>();
    (*metadata)["xesam:title"] = BusValue{'s', std::string("A Fairly Long Track Title (Extended Mix)")};
    (*metadata)["xesam:artist"] = BusValue{'a', std::vector<std::string>{"First Artist", "Second Artist"}};
    (*metadata)["mpris:length"] = BusValue{'x', std::int64_t{245'000'000}};
    (*metadata)["mpris:artUrl"] = BusValue{'s', artUrl};
    reading.player["Metadata"] = BusValue{'e', std::shared_ptr<const BusDict>(std::move(metadata))};
    reading.position = BusValue{'x', std::int64_t{61'500'000}};
    reading.positionReadAt = 1'797'000'000.5;
    return reading;
}

// Each snapshot is built over the last one, which the bridge keeps.
void run(benchmark::State& state, const PlayerReading& reading)
{
    // Writing to the null device keeps disk speed out of the result.
    std::FILE* sink = std::fopen("/dev/null", "w");
    NowPlayingSnapshot snapshot;
    for (auto _ : state) {
        buildSnapshot(&reading, 1'797'000'000.5, snapshot);
        if (!writeSnapshotLine(sink, snapshot))
            state.SkipWithError("write failed");
    }
    std::fclose(sink);
}

void coverFile(benchmark::State& state)
{
    // A writable array, because mkstemp replaces the X's in place with the name it created.
    char path[] = "/tmp/korvel-media-bench-XXXXXX";
    const int fd = ::mkstemp(path);
    ::close(fd);
    // The temporary stream closes at the end of this statement, so the whole cover is in the file
    // before timing starts.
    std::ofstream(path, std::ios::binary) << coverBytes();
    run(state, readingWithArt(std::string("file://") + path));
    ::unlink(path);
}
BENCHMARK(coverFile)->Unit(benchmark::kMillisecond);

void coverData(benchmark::State& state)
{
    // Encoding happens once, before the loop, and is not timed.
    run(state, readingWithArt("data:image/jpeg;base64," + base64Encode(coverBytes())));
}
BENCHMARK(coverData)->Unit(benchmark::kMillisecond);

void noCover(benchmark::State& state) { run(state, readingWithArt("")); }
BENCHMARK(noCover)->Unit(benchmark::kMicrosecond);

} // namespace
