/*
 * Follows the media players on a D-Bus connection and writes a snapshot of the now-playing one. A
 * round is a chain of asynchronous calls: refresh() lists the players if needed, probes new ones
 * for their status, queries the chosen one and ends in finish(), which writes the snapshot.
 * Signals and commands lead back to refresh(). Only one round runs at a time; m_querying marks it
 * and m_pending asks for another. The state has no locks, so all of this belongs on the event
 * loop's thread.
 */
#include "MediaBridge/KorvelMedia.h"

#include "MediaBridge/BusMessage.h"
#include "MediaBridge/Mpris.h"
#include "MediaBridge/PlayerReading.h"

#include <systemd/sd-bus.h>
#include <systemd/sd-event.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>

namespace korvel::media {
namespace {

constexpr const char* kBusService = "org.freedesktop.DBus";
constexpr const char* kBusPath = "/org/freedesktop/DBus";
constexpr std::uint64_t kRefreshAfterCommandMicroseconds = 200'000;
constexpr std::uint64_t kCallTimeoutMicroseconds =
    static_cast<std::uint64_t>(mpris::kCallTimeout.count());

// Calls `done` once every part entered has left, and once setting up has left too.
class Group {
public:
    explicit Group(std::function<void()> done) : m_done(std::move(done)) {}
    void enter() { ++m_count; }
    void leave()
    {
        if (--m_count == 0)
            m_done();
    }

private:
    // Starts at 1 for the code that sets the group up. Without it, a call failing at once could
    // bring the count to zero before the next part has entered.
    int m_count = 1;
    std::function<void()> m_done;
};

// Turns an error reply, a timeout included, into nullptr, so handlers have one failure case to
// test.
int onReply(sd_bus_message* reply, void* handler, sd_bus_error*)
{
    const auto& handle = *static_cast<std::function<void(sd_bus_message*)>*>(handler);
    handle(sd_bus_message_is_method_error(reply, nullptr) ? nullptr : reply);
    return 0;
}

// Gives nothing when the status is missing or not a string, so a change signal about other
// properties leaves the known status alone.
std::optional<std::string> readPlaybackStatus(const BusDict& properties)
{
    const BusValue* status = busFind(properties, "PlaybackStatus");
    return status ? busString(*status) : std::nullopt;
}

} // namespace

// Wall-clock time, which can jump when the clock is set; see the clamp in
// estimatedPositionSeconds().
double epochSecondsNow()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

KorvelMedia::KorvelMedia(sd_bus* bus, sd_event* event, bool oneShot, SnapshotWriter writer)
    : m_bus(bus), m_event(event), m_oneShot(oneShot), m_writer(std::move(writer))
{
}

// Must come before the first refresh(). The matches keep `this` as their context, so the object
// must stay at its address while the connection can deliver signals.
bool KorvelMedia::watchPlayers()
{
    const auto propertiesChanged = [](sd_bus_message* signal, void* media, sd_bus_error*) {
        static_cast<KorvelMedia*>(media)->propertiesChanged(signal);
        return 0;
    };
    const auto seeked = [](sd_bus_message* signal, void* media, sd_bus_error*) {
        static_cast<KorvelMedia*>(media)->seeked(signal);
        return 0;
    };
    const auto nameOwnerChanged = [](sd_bus_message* signal, void* media, sd_bus_error*) {
        static_cast<KorvelMedia*>(media)->nameOwnerChanged(signal);
        return 0;
    };
    // Asynchronous: the matches reach the bus before the first listing of players, so no
    // change after that listing is missed. A failed match closes the connection.
    const std::string ownerMatch = std::string("type='signal',sender='") + kBusService + "',path='" + kBusPath
                                   + "',interface='" + kBusService + "',member='NameOwnerChanged',arg0namespace='"
                                   + std::string(mpris::kNamePrefix.substr(0, mpris::kNamePrefix.size() - 1)) + "'";
    // With no slot requested, the matches live as long as the connection. The first two accept any
    // sender, so their handlers must check who sent the signal. The owner match drops the last
    // character of the name prefix because arg0namespace takes a name without a trailing dot.
    return sd_bus_match_signal_async(m_bus, nullptr, nullptr, mpris::kObjectPath, mpris::kPropertiesInterface,
                                     "PropertiesChanged", propertiesChanged, nullptr, this)
               >= 0
           && sd_bus_match_signal_async(m_bus, nullptr, nullptr, mpris::kObjectPath, mpris::kPlayerInterface,
                                        "Seeked", seeked, nullptr, this)
                  >= 0
           && sd_bus_add_match_async(m_bus, nullptr, ownerMatch.c_str(), nameOwnerChanged, nullptr, this) >= 0;
}

// Sends one method call and passes the reply, or nullptr on failure, to `handler`. If the call
// cannot be built or sent, the handler runs before this method returns, so callers must have their
// state ready first.
void KorvelMedia::call(const char* destination, const char* path, const char* interface, const char* member,
                       const Arguments& arguments, ReplyHandler handler)
{
    sd_bus_message* message = nullptr;
    int result = sd_bus_message_new_method_call(m_bus, &message, destination, path, interface, member);
    if (result >= 0 && arguments)
        result = arguments(message);
    // On the heap because the reply comes after this method has returned and sd-bus keeps only a
    // raw pointer.
    auto owned = std::make_unique<ReplyHandler>(std::move(handler));
    sd_bus_slot* slot = nullptr;
    if (result >= 0)
        result = sd_bus_call_async(m_bus, &slot, message, onReply, owned.get(), kCallTimeoutMicroseconds);
    // Drops this method's reference; a call that was sent is kept by the bus.
    sd_bus_message_unref(message);
    if (result < 0) {
        (*owned)(nullptr);
        return;
    }
    // The bus owns the slot until the reply, an error or the time limit arrives.
    sd_bus_slot_set_destroy_callback(slot, [](void* handler) { delete static_cast<ReplyHandler*>(handler); });
    // From here the slot's destroy callback frees the handler. Releasing it earlier would leak it,
    // and not at all would free it twice.
    owned.release();
    sd_bus_slot_set_floating(slot, 1);
    sd_bus_slot_unref(slot);
}

// Starts a round or, during one, notes that another is needed. Three signals arriving in one round
// thus cause one further round, not three.
void KorvelMedia::refresh()
{
    if (m_querying) {
        m_pending = true;
        return;
    }
    m_querying = true;
    if (m_players.listed())
        probePlayers();
    else
        listPlayers();
}

// A failed listing leaves m_players as it was and still goes on to the probes, so the round
// reaches finish() and m_querying is cleared.
void KorvelMedia::listPlayers()
{
    call(kBusService, kBusPath, kBusService, "ListNames", {}, [this](sd_bus_message* reply) {
        char** names = nullptr;
        if (reply && sd_bus_message_read_strv(reply, &names) >= 0) {
            std::vector<std::string> listed;
            for (char** name = names; name && *name; ++name) {
                listed.emplace_back(*name);
                std::free(*name);
            }
            m_players.setListed(listed);
        }
        std::free(names);
        probePlayers();
    });
}

// Asks all unprobed players at once and goes on when the last has answered or failed. With none to
// ask, the closing leave() starts the query directly.
void KorvelMedia::probePlayers()
{
    // Players seen for the first time are asked whether they play, so the choice of the
    // now-playing one can rest on it.
    auto group = std::make_shared<Group>([this] { queryNowPlaying(); });
    for (const auto& name : m_players.unprobed()) {
        group->enter();
        call(
            name.c_str(), mpris::kObjectPath, mpris::kPropertiesInterface, "Get",
            [](sd_bus_message* call) {
                return sd_bus_message_append(call, "ss", mpris::kPlayerInterface, "PlaybackStatus");
            },
            [this, name, group](sd_bus_message* reply) {
                BusValue status;
                if (reply && readBusVariant(reply, status) && busString(status)) {
                    // The reply comes from the player's unique connection name. Signals carry that
                    // name too, so it is recorded to trace them back to a player.
                    if (const char* owner = sd_bus_message_get_sender(reply))
                        m_players.ownerSeen(name, owner);
                    m_players.statusSeen(name, *busString(status));
                } else {
                    // Also reached when the reply is malformed or its status is not a string.
                    m_players.probeFailed(name);
                }
                group->leave();
            });
    }
    group->leave();
}

// Reads the chosen player with three parallel calls. Each leaves the group whether it succeeds or
// not, so a player that answers only in part still gives a snapshot.
void KorvelMedia::queryNowPlaying()
{
    const auto name = m_players.nowPlaying();
    if (!name) {
        finish(nullptr);
        return;
    }
    // Shared by the reply handlers and the closing step, so it lives until the last of them is
    // done.
    auto reading = std::make_shared<PlayerReading>();
    reading->busName = *name;
    auto group = std::make_shared<Group>([this, reading] { finish(reading.get()); });
    // The inner lambda keeps only the pointer, so `interface` must outlive the call, as the
    // constants passed below do.
    const auto getAll = [](const char* interface) {
        return [interface](sd_bus_message* call) { return sd_bus_message_append(call, "s", interface); };
    };
    group->enter();
    call(name->c_str(), mpris::kObjectPath, mpris::kPropertiesInterface, "GetAll", getAll(mpris::kRootInterface),
         [reading, group](sd_bus_message* reply) {
             // A reply that breaks off may have filled part of the dictionary, so it is emptied
             // rather than used by halves.
             if (!reply || !readBusDict(reply, reading->root))
                 reading->root.clear();
             group->leave();
         });
    group->enter();
    call(name->c_str(), mpris::kObjectPath, mpris::kPropertiesInterface, "GetAll", getAll(mpris::kPlayerInterface),
         [this, reading, group](sd_bus_message* reply) {
             if (!reply || !readBusDict(reply, reading->player))
                 reading->player.clear();
             else if (const char* owner = sd_bus_message_get_sender(reply))
                 m_players.ownerSeen(reading->busName, owner);
             // After a failure the dictionary is empty, so this finds no status and the one known
             // before stands.
             if (const auto status = readPlaybackStatus(reading->player))
                 m_players.statusSeen(reading->busName, *status);
             group->leave();
         });
    group->enter();
    // Position is never signalled, so every refresh reads it.
    call(
        name->c_str(), mpris::kObjectPath, mpris::kPropertiesInterface, "Get",
        [](sd_bus_message* call) { return sd_bus_message_append(call, "ss", mpris::kPlayerInterface, "Position"); },
        [reading, group](sd_bus_message* reply) {
            BusValue position;
            if (reply && readBusVariant(reply, position)) {
                reading->position = std::move(position);
                // Taken along with the position, since a playing track moves on while the other
                // replies are awaited.
                reading->positionReadAt = epochSecondsNow();
            }
            group->leave();
        });
    group->leave();
}

// Ends a round; nullptr means that no player was found. Besides writing the snapshot, it sets the
// player and track id that later commands are sent to.
void KorvelMedia::finish(const PlayerReading* reading)
{
    buildSnapshot(reading, epochSecondsNow(), m_last);
    m_current = reading ? std::optional(reading->busName) : std::nullopt;
    m_trackId = reading ? reading->trackId() : std::nullopt;
    m_writer(m_last);
    if (m_oneShot)
        std::exit(0);
    // Cleared before the refresh below, which would otherwise only set m_pending again and never
    // start.
    m_querying = false;
    if (m_pending) {
        m_pending = false;
        refresh();
    }
}

// Carries the last snapshot forward by its age: 30 s elapsed, read 4 s ago at rate 1, gives 34 s.
// A clock set back counts as no time passed, so the estimate never falls below the snapshot's
// position at a positive rate.
double KorvelMedia::estimatedPositionSeconds() const
{
    return m_last.elapsedTime + std::max(0.0, epochSecondsNow() - m_last.timestampEpoch) * m_last.playbackRate;
}

// Needs m_current to be set, which receiveCommand() checks. The reply is ignored; the effect shows
// in the refresh that follows.
void KorvelMedia::callPlayer(const char* member, const Arguments& arguments)
{
    call(m_current->c_str(), mpris::kObjectPath, mpris::kPlayerInterface, member, arguments,
         [](sd_bus_message*) {});
}

void KorvelMedia::receiveCommand(const MediaCommand& command)
{
    if (!m_current)
        return;
    switch (command.kind) {
    case MediaCommand::Kind::Toggle:
        callPlayer("PlayPause");
        break;
    case MediaCommand::Kind::Next:
        callPlayer("Next");
        break;
    case MediaCommand::Kind::Previous:
        callPlayer("Previous");
        break;
    case MediaCommand::Kind::Seek: {
        const std::int64_t target = positionMicroseconds(command.position);
        // SetPosition takes an absolute target but must name the track it is meant for.
        if (m_trackId) {
            const std::string trackId = *m_trackId;
            callPlayer("SetPosition", [trackId, target](sd_bus_message* call) {
                return sd_bus_message_append(call, "ox", trackId.c_str(), target);
            });
        } else {
            // Without a track id only a relative seek is possible: from where the player is now.
            constexpr double kLimit = 9.2e18;
            // With a target of 90 s and an estimate of 34 s the offset is 56,000,000; a target of
            // 10 s gives -24,000,000, a seek backwards. The clamp keeps the value within 64-bit
            // range, as the cast below requires.
            const double offset =
                std::clamp(static_cast<double>(target) - std::round(estimatedPositionSeconds() * 1e6), -kLimit, kLimit);
            const auto offsetMicroseconds = static_cast<std::int64_t>(offset);
            callPlayer("Seek", [offsetMicroseconds](sd_bus_message* call) {
                return sd_bus_message_append(call, "x", offsetMicroseconds);
            });
        }
        // Sent after the seek on the same connection, so it arrives after it. It names the wanted
        // state outright, so unlike a toggle it does not depend on the current one.
        callPlayer(command.playing ? "Play" : "Pause");
        break;
    }
    }
    refreshLater();
}

// Each command sets a timer of its own; those that fire during a round merge through m_pending.
// The accuracy of 0 selects sd-event's default of 250 ms, so the refresh may come somewhat later
// than the delay.
void KorvelMedia::refreshLater()
{
    sd_event_source* source = nullptr;
    sd_event_add_time_relative(
        m_event, &source, CLOCK_MONOTONIC, kRefreshAfterCommandMicroseconds, 0,
        [](sd_event_source* source, uint64_t, void* media) {
            static_cast<KorvelMedia*>(media)->refresh();
            // The timer fires once, and this drops the reference taken when it was added.
            sd_event_source_unref(source);
            return 0;
        },
        this);
}

void KorvelMedia::propertiesChanged(sd_bus_message* signal)
{
    const char* sender = sd_bus_message_get_sender(signal);
    // The sender is a unique connection name, matched against the owners recorded from replies and
    // owner changes.
    const auto name = sender ? m_players.playerOwnedBy(sender) : std::nullopt;
    if (name) {
        const char* interface = nullptr;
        BusDict changed;
        // The arguments must be read in this order: interface name, then changed properties. The
        // list of invalidated names after them is left unread.
        if (sd_bus_message_read_basic(signal, 's', &interface) >= 0 && readBusDict(signal, changed)
            && std::string_view(interface) == mpris::kPlayerInterface) {
            if (const auto status = readPlaybackStatus(changed))
                m_players.statusSeen(*name, *status);
        }
        // Applies to a change on either interface, and even when the contents could not be read.
        m_players.changed(*name);
    }
    // Other senders are not shown (playerctld repeats its player's changes), unless one may
    // be a player whose owner has not answered yet.
    if (name || !m_players.allOwnersKnown())
        refresh();
}

// The position inside the signal is not read, because the refresh asks the player for it anyway.
void KorvelMedia::seeked(sd_bus_message* signal)
{
    const char* sender = sd_bus_message_get_sender(signal);
    const auto name = sender ? m_players.playerOwnedBy(sender) : std::nullopt;
    if (name)
        m_players.changed(*name);
    if (name || !m_players.allOwnersKnown())
        refresh();
}

void KorvelMedia::nameOwnerChanged(sd_bus_message* signal)
{
    const char* name = nullptr;
    const char* oldOwner = nullptr;
    const char* newOwner = nullptr;
    // The name is tested only after a successful read, since the pointers are not set otherwise.
    if (sd_bus_message_read(signal, "sss", &name, &oldOwner, &newOwner) < 0 || !mpris::isPlayerName(name))
        return;
    // The new owner is empty when the name has left the bus. Recorded before the refresh, so that
    // the round works with the current owners.
    m_players.ownerChanged(name, newOwner);
    refresh();
}

} // namespace korvel::media
