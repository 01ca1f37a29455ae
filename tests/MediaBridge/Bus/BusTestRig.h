#pragma once

#include "MediaBridge/BusValue.h"

#include <nlohmann/json.hpp>

#include <sys/types.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct pollfd;
struct sd_bus;
struct sd_bus_message;
struct sd_bus_slot;

namespace korvel::media::test {

// Where an MPRIS player serves its player interface.
inline constexpr const char* kObjectPath = "/org/mpris/MediaPlayer2";
inline constexpr const char* kPlayerInterface = "org.mpris.MediaPlayer2.Player";

// Value makers for scripted properties.
BusValue text(std::string value, char type = 's');
BusValue number(char type, double value);
BusValue texts(std::vector<std::string> values);
BusValue dict(BusDict values);

// Writes a two-minute Ogg Vorbis sine tone with a title and the artist "Korvel Tests".
void makeTone(const std::string& path, int frequency, const std::string& title);

// A D-Bus daemon of its own for one test, so players of other tests never show.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    const std::string& address() const { return m_address; }
    const std::string& folder() const { return m_folder; }
    // Ends the daemon, as a crashed session bus would.
    void stop();

private:
    pid_t m_pid = -1;
    std::string m_folder;
    std::string m_address;
};

// A scripted MPRIS player at /org/mpris/MediaPlayer2 on its own connection.
class FakeMprisPlayer {
public:
    enum class Replies { Answer, Hold, Never }; // for Get and GetAll

    FakeMprisPlayer(const std::string& address, const std::string& busName);
    ~FakeMprisPlayer();

    BusDict root;   // org.mpris.MediaPlayer2
    BusDict player; // org.mpris.MediaPlayer2.Player
    Replies replies = Replies::Answer;
    // Calls received, as "Member arg…" ("PlayPause", "SetPosition /t 0", "GetAll org.mpris.MediaPlayer2").
    std::vector<std::string> calls;

    void setMetadata(BusDict metadata) { player["Metadata"] = dict(std::move(metadata)); }
    // Emits PropertiesChanged of the Player interface with the current values of `keys`.
    void emitChanged(const std::vector<std::string>& keys);
    std::size_t held() const { return m_held.size(); }
    // Answers the held calls with the current values.
    void releaseHeld();
    std::size_t callCount(const std::string& prefix) const;

    sd_bus* bus() const { return m_bus; }
    void process();

private:
    int handle(sd_bus_message* call);
    int answer(sd_bus_message* call);

    sd_bus* m_bus = nullptr;
    sd_bus_slot* m_slot = nullptr;
    std::vector<sd_bus_message*> m_held;
    std::vector<sd_bus_message*> m_unanswered;
};

// A child process (the bridge, a player) with its standard streams on pipes.
class ChildProcess {
public:
    using Environment = std::map<std::string, std::optional<std::string>>; // nullopt unsets
    ChildProcess(const std::vector<std::string>& argv, const Environment& environment);
    ~ChildProcess();

    // Complete standard output lines so far, and standard error.
    const std::vector<std::string>& lines() const { return m_lines; }
    nlohmann::json snapshot(std::size_t index) const { return nlohmann::json::parse(m_lines.at(index)); }
    const std::string& errors() const { return m_errors; }
    const std::string& partialOutput() const { return m_partial; }
    std::optional<int> exitStatus() const { return m_exitStatus; }

    void send(const std::string& line);
    void closeInput();
    void closeOutput(); // as a reader that went away
    void collect(); // reads what is available and notices the end of the process
    void addPollFds(std::vector<::pollfd>& fds) const;

private:
    pid_t m_pid = -1;
    int m_input = -1;
    int m_output = -1;
    int m_error = -1;
    std::string m_partial;
    std::vector<std::string> m_lines;
    std::string m_errors;
    std::optional<int> m_exitStatus;
};

// One test's bus, players and bridge, driven from the test's thread.
class BusTestRig {
public:
    BusTestRig();

    PrivateBus& bus() { return *m_bus; }
    FakeMprisPlayer& addPlayer(const std::string& suffix);
    // Runs the bridge through the test host (direct call) or, with `launcher`, through Perl.
    ChildProcess& startBridge(std::optional<std::string> mode = "stream", bool launcher = false,
                               ChildProcess::Environment extra = {});
    ChildProcess& bridge() { return *m_bridge; }

    // Serves the players and reads the bridge until `done` holds; false after `timeoutMs`.
    bool waitFor(const std::function<bool()>& done, int timeoutMs = 8000);
    // Waits for the bridge's line number `index` (0-based) and returns it.
    nlohmann::json waitForLine(std::size_t index, int timeoutMs = 8000);
    // Serves for a while; for asserting that nothing more happens.
    void serveFor(int milliseconds);

private:
    std::unique_ptr<PrivateBus> m_bus;
    std::vector<std::unique_ptr<FakeMprisPlayer>> m_players;
    std::unique_ptr<ChildProcess> m_bridge;
};

} // namespace korvel::media::test
