#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvel::media {

// The media players on the bus and which of them is now playing: the one that most
// recently started playing, else the one that changed last, else the first listed.
class PlayerList {
public:
    // Replaces the list with the players among `busNames`, in their order; players already
    // known keep what is known of them.
    void setListed(const std::vector<std::string>& busNames);
    // A bus name got a new owner (empty when it went away). Names of non-players are ignored.
    void ownerChanged(std::string_view busName, std::string_view newOwner);
    // The unique connection name that answered for the player.
    void ownerSeen(std::string_view busName, std::string_view owner);
    // The player's playback status as read or signalled; marks the player as probed.
    void statusSeen(std::string_view busName, std::string_view status);
    // The player's state changed in any way.
    void changed(std::string_view busName);
    // Marks the player as probed without a status (its probe failed).
    void probeFailed(std::string_view busName);

    bool listed() const { return m_listed; }
    // Players whose playback status was never asked for.
    std::vector<std::string> unprobed() const;
    // True when the unique connection name of every player is known.
    bool allOwnersKnown() const;
    // The bus name of the player whose unique connection name is `owner`.
    std::optional<std::string> playerOwnedBy(std::string_view owner) const;
    // The bus name of the player that is now playing, if any.
    std::optional<std::string> nowPlaying() const;

private:
    struct Player {
        std::string busName;
        std::string owner;
        std::string status;
        bool probed = false;
        std::uint64_t startedPlaying = 0; // tick of the last change to "Playing"; 0 never seen
        std::uint64_t lastChanged = 0;    // tick of the last change of any kind
    };
    Player* find(std::string_view busName);

    std::vector<Player> m_players;
    std::uint64_t m_tick = 0;
    bool m_listed = false;
};

} // namespace korvel::media
