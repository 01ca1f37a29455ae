#pragma once

#include "MediaBridge/MediaCommand.h"
#include "MediaBridge/NowPlayingSnapshot.h"
#include "MediaBridge/PlayerList.h"

#include <functional>
#include <optional>
#include <string>

struct sd_bus;
struct sd_bus_message;
struct sd_event;

namespace korvel::media {

struct PlayerReading;

// The bridge: reads the now-playing player over MPRIS and drives its transport. Runs on
// the event loop's thread only. At most one query is in flight; refreshes asked for
// meanwhile collapse into one follow-up.
class KorvelMedia {
public:
    // Writes one snapshot line; returns normally or ends the process.
    using SnapshotWriter = std::function<void(const NowPlayingSnapshot&)>;

    KorvelMedia(sd_bus* bus, sd_event* event, bool oneShot, SnapshotWriter writer);
    KorvelMedia(const KorvelMedia&) = delete;
    KorvelMedia& operator=(const KorvelMedia&) = delete;

    // Refreshes on every change of a player: its properties, a seek, a player coming or going.
    bool watchPlayers();
    // Queries the now-playing player and writes its snapshot; in one-shot mode the first
    // written line ends the process with 0.
    void refresh();
    // Sends the command to the player of the last snapshot and refreshes 200 ms later.
    void receiveCommand(const MediaCommand& command);

    bool oneShot() const { return m_oneShot; }
    bool querying() const { return m_querying; }
    bool pending() const { return m_pending; }

private:
    using ReplyHandler = std::function<void(sd_bus_message* reply)>; // null on error or timeout
    using Arguments = std::function<int(sd_bus_message* call)>;

    void call(const char* destination, const char* path, const char* interface, const char* member,
              const Arguments& arguments, ReplyHandler handler);
    void callPlayer(const char* member, const Arguments& arguments = {});
    void listPlayers();
    void probePlayers();
    void queryNowPlaying();
    void finish(const PlayerReading* reading);
    void refreshLater();
    double estimatedPositionSeconds() const;

    void propertiesChanged(sd_bus_message* signal);
    void seeked(sd_bus_message* signal);
    void nameOwnerChanged(sd_bus_message* signal);

    sd_bus* m_bus;
    sd_event* m_event;
    bool m_oneShot;
    bool m_querying = false;
    bool m_pending = false;
    SnapshotWriter m_writer;
    PlayerList m_players;
    // The player of the last snapshot, which commands go to, and what they need of it.
    std::optional<std::string> m_current;
    std::optional<std::string> m_trackId;
    NowPlayingSnapshot m_last;
};

// Seconds since 1970, from the real-time clock.
double epochSecondsNow();

} // namespace korvel::media
