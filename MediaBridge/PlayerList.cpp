/*
 * Keeps the known players and ranks them by a single counter, m_tick, which rises with each start
 * of playback and each change, so a larger tick means later. Names enter through setListed or
 * ownerChanged; owners, statuses and changes are then recorded against them, and reports for
 * unlisted names are dropped. unprobed() tells which players still need a status, and nowPlaying()
 * chooses from what has been gathered.
 */
#include "MediaBridge/PlayerList.h"

#include "MediaBridge/Mpris.h"

#include <algorithm>

namespace korvel::media {

namespace {
constexpr std::string_view kPlaying = "Playing";
}

PlayerList::Player* PlayerList::find(std::string_view busName)
{
    const auto found = std::find_if(m_players.begin(), m_players.end(),
                                    [&](const Player& player) { return player.busName == busName; });
    // The pointer holds only until m_players is next modified.
    return found == m_players.end() ? nullptr : &*found;
}

void PlayerList::setListed(const std::vector<std::string>& busNames)
{
    // Built aside, because find() still searches the old list for what is known.
    std::vector<Player> players;
    for (const auto& name : busNames) {
        if (!mpris::isPlayerName(name))
            continue;
        if (Player* known = find(name))
            players.push_back(*known);
        else
            players.push_back(Player{name, {}, {}});
    }
    m_players = std::move(players);
    m_listed = true;
}

void PlayerList::ownerChanged(std::string_view busName, std::string_view newOwner)
{
    if (!mpris::isPlayerName(busName))
        return;
    // A new owner is a new connection, so the old status and ticks go with the entry. The player
    // rejoins at the end of the list, unprobed.
    std::erase_if(m_players, [&](const Player& player) { return player.busName == busName; });
    if (!newOwner.empty())
        m_players.push_back(Player{std::string(busName), std::string(newOwner), {}});
}

void PlayerList::ownerSeen(std::string_view busName, std::string_view owner)
{
    if (Player* player = find(busName))
        player->owner = owner;
}

void PlayerList::statusSeen(std::string_view busName, std::string_view status)
{
    Player* player = find(busName);
    if (!player)
        return;
    // Only the step into "Playing" counts. If A starts at tick 1 and B at 2, a repeated "Playing"
    // from A leaves B ahead.
    if (status == kPlaying && player->status != kPlaying)
        player->startedPlaying = ++m_tick;
    player->status = status;
    player->probed = true;
}

void PlayerList::changed(std::string_view busName)
{
    if (Player* player = find(busName))
        player->lastChanged = ++m_tick;
}

void PlayerList::probeFailed(std::string_view busName)
{
    if (Player* player = find(busName))
        player->probed = true;
}

std::vector<std::string> PlayerList::unprobed() const
{
    std::vector<std::string> names;
    for (const auto& player : m_players) {
        if (!player.probed)
            names.push_back(player.busName);
    }
    return names;
}

bool PlayerList::allOwnersKnown() const
{
    return std::all_of(m_players.begin(), m_players.end(), [](const Player& player) { return !player.owner.empty(); });
}

std::optional<std::string> PlayerList::playerOwnedBy(std::string_view owner) const
{
    for (const auto& player : m_players) {
        // Owners not yet known are empty and must not match an empty argument.
        if (!player.owner.empty() && player.owner == owner)
            return player.busName;
    }
    return std::nullopt;
}

std::optional<std::string> PlayerList::nowPlaying() const
{
    if (m_players.empty())
        return std::nullopt;
    const Player* chosen = nullptr;
    for (const auto& player : m_players) {
        if (player.status == kPlaying && (!chosen || player.startedPlaying > chosen->startedPlaying))
            chosen = &player;
    }
    // Nobody is playing: the latest change decides, and players with tick 0 are passed over.
    if (!chosen) {
        for (const auto& player : m_players) {
            if (player.lastChanged > 0 && (!chosen || player.lastChanged > chosen->lastChanged))
                chosen = &player;
        }
    }
    return chosen ? chosen->busName : m_players.front().busName;
}

} // namespace korvel::media
