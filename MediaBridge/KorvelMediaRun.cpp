#include "MediaBridge/KorvelMediaRun.h"

#include "MediaBridge/CommandReader.h"
#include "MediaBridge/KorvelMedia.h"
#include "MediaBridge/Mpris.h"

#include <systemd/sd-bus.h>
#include <systemd/sd-event.h>

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace {

constexpr const char* kModeVariable = "KORVEL_MEDIA_HELPER_MODE";
constexpr const char* kOneShotMode = "get";
constexpr std::uint64_t kOneShotLimitMicroseconds = 10'000'000;

[[noreturn]] void failToStart(int error)
{
    std::fprintf(stderr, "Cannot reach the session bus: %s\n", std::strerror(-error));
    std::exit(1);
}

void writeLine(const korvel::media::NowPlayingSnapshot& snapshot)
{
    bool written = false;
    try {
        written = korvel::media::writeSnapshotLine(stdout, snapshot);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        std::exit(1);
    }
    // The reader of standard output has gone: nothing left to do.
    if (!written)
        std::exit(0);
}

} // namespace

extern "C" void KorvelMediaRun(void)
{
    using namespace korvel::media;
    const char* mode = std::getenv(kModeVariable);
    if (!mode)
        std::exit(1);
    // A reader that went away makes writes fail instead of killing the process.
    std::signal(SIGPIPE, SIG_IGN);

    sd_bus* bus = nullptr;
    int result = sd_bus_open_user(&bus);
    if (result >= 0)
        result = sd_bus_set_method_call_timeout(bus, static_cast<std::uint64_t>(mpris::kCallTimeout.count()));
    const char* uniqueName = nullptr;
    if (result >= 0)
        result = sd_bus_get_unique_name(bus, &uniqueName); // waits for the bus to greet us
    if (result < 0)
        failToStart(result);
    sd_event* event = nullptr;
    result = sd_event_default(&event);
    if (result >= 0)
        result = sd_bus_attach_event(bus, event, SD_EVENT_PRIORITY_NORMAL);
    // A connection lost later ends the loop, and the process with 0.
    if (result >= 0)
        result = sd_bus_set_exit_on_disconnect(bus, 1);
    if (result < 0)
        failToStart(result);

    const bool oneShot = std::strcmp(mode, kOneShotMode) == 0;
    // Lives until the process ends, like the reader and the bus.
    auto* media = new KorvelMedia(bus, event, oneShot, writeLine);
    if (oneShot) {
        sd_event_add_time_relative(
            event, nullptr, CLOCK_MONOTONIC, kOneShotLimitMicroseconds, 0,
            [](sd_event_source*, uint64_t, void*) -> int { std::exit(1); }, nullptr);
    } else {
        auto* reader = new CommandReader(event, [media](const MediaCommand& command) { media->receiveCommand(command); });
        if (!media->watchPlayers() || !reader->start(STDIN_FILENO)) {
            std::fputs("Cannot watch media players\n", stderr);
            std::exit(1);
        }
    }
    media->refresh();
    sd_event_loop(event);
    std::exit(0);
}
