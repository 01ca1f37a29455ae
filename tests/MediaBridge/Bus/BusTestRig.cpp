/*
 * Runs a media bridge process against a private D-Bus session with fake MPRIS players, so that
 * tests control all it sees and read all it prints. BusTestRig ties the parts together: it owns
 * the bus daemon, the players connected to it and the child process. Everything on the test's side
 * runs in one thread, and players answer calls and output is collected only while waitFor loops. A
 * test therefore adds players, starts the bridge, and then waits for a condition or a line.
 */
#include "tests/MediaBridge/Bus/BusTestRig.h"

#include <gtest/gtest.h>

#include <systemd/sd-bus.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

extern char** environ;

namespace korvel::media::test {
namespace {

// sd-bus reports failure as a negative errno value, so the sign is turned before the text is
// looked up: -2 gives the message for errno 2.
void check(int result, const char* what)
{
    if (result < 0)
        throw std::runtime_error(std::string(what) + ": " + std::strerror(-result));
}

// Starts a program found through PATH with exactly the given environment. Each pair in fds names a
// descriptor of this process and the number it gets in the child; the copy stays open there even
// if the original is close-on-exec.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
            const std::vector<std::pair<int, int>>& fds)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (const auto& [from, to] : fds)
        posix_spawn_file_actions_adddup2(&actions, from, to);
    std::vector<char*> args;
    // The pointers lead into the caller's strings, which outlive the call. Both arrays must end
    // with a null pointer.
    for (const auto& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    std::vector<char*> env;
    for (const auto& entry : environment)
        env.push_back(const_cast<char*>(entry.c_str()));
    env.push_back(nullptr);
    pid_t pid = -1;
    // The error comes back as the return value, not through errno.
    const int error = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(error));
    return pid;
}

// Builds the child's environment from this process's own plus the changes. A change with a value
// replaces the variable, and one without a value removes it.
std::vector<std::string> environmentWith(const ChildProcess::Environment& changes)
{
    std::vector<std::string> result;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        // Inherited entries that are to change are dropped here, so the loop below cannot add a
        // second entry of the same name.
        if (!changes.contains(name))
            result.push_back(text);
    }
    for (const auto& [name, value] : changes) {
        if (value)
            result.push_back(name + "=" + *value);
    }
    return result;
}

sd_bus* connect(const std::string& address)
{
    sd_bus* bus = nullptr;
    check(sd_bus_new(&bus), "sd_bus_new");
    check(sd_bus_set_address(bus, address.c_str()), "sd_bus_set_address");
    // Must be set before the start: it makes sd-bus greet the daemon and obtain a unique name,
    // without which the connection cannot take part in a message bus.
    check(sd_bus_set_bus_client(bus, 1), "sd_bus_set_bus_client");
    check(sd_bus_start(bus), "sd_bus_start");
    return bus;
}

// Declared ahead because variants and dictionaries can hold one another.
int appendVariant(sd_bus_message* message, const BusValue& value);

// Appends an a{sv} array. The first failure stays in result and turns the remaining steps into
// no-ops, so the caller gets the original error.
int appendDict(sd_bus_message* message, const BusDict& values)
{
    int result = sd_bus_message_open_container(message, 'a', "{sv}");
    for (const auto& [key, value] : values) {
        if (result >= 0)
            result = sd_bus_message_open_container(message, 'e', "sv");
        if (result >= 0)
            result = sd_bus_message_append_basic(message, 's', key.c_str());
        if (result >= 0)
            result = appendVariant(message, value);
        if (result >= 0)
            result = sd_bus_message_close_container(message);
    }
    return result < 0 ? result : sd_bus_message_close_container(message);
}

int appendVariant(sd_bus_message* message, const BusValue& value)
{
    // Only the numeric cases use this; for text, lists and dictionaries the fallback of 0 is never
    // read. The casts below matter because a variadic call must pass each argument in the width
    // its type letter announces.
    const double numeric = busNumber(value).value_or(0);
    switch (value.type) {
    case 'y': return sd_bus_message_append(message, "v", "y", static_cast<std::uint8_t>(numeric));
    case 'n': return sd_bus_message_append(message, "v", "n", static_cast<std::int16_t>(numeric));
    case 'q': return sd_bus_message_append(message, "v", "q", static_cast<std::uint16_t>(numeric));
    case 'i': return sd_bus_message_append(message, "v", "i", static_cast<std::int32_t>(numeric));
    case 'u': return sd_bus_message_append(message, "v", "u", static_cast<std::uint32_t>(numeric));
    case 'x': return sd_bus_message_append(message, "v", "x", static_cast<std::int64_t>(numeric));
    case 't': return sd_bus_message_append(message, "v", "t", static_cast<std::uint64_t>(numeric));
    case 'd': return sd_bus_message_append(message, "v", "d", numeric);
    // sd-bus reads a boolean argument as an int.
    case 'b': return sd_bus_message_append(message, "v", "b", static_cast<int>(std::get<bool>(value.value)));
    case 's':
    case 'o': {
        const char signature[2] = {value.type, 0};
        return sd_bus_message_append(message, "v", signature, std::get<std::string>(value.value).c_str());
    }
    // Lists are lists of strings; no other element type is supported.
    case 'a': {
        int result = sd_bus_message_open_container(message, 'v', "as");
        std::vector<const char*> list;
        for (const auto& item : std::get<std::vector<std::string>>(value.value))
            list.push_back(item.c_str());
        list.push_back(nullptr);
        if (result >= 0)
            result = sd_bus_message_append_strv(message, const_cast<char**>(list.data()));
        return result < 0 ? result : sd_bus_message_close_container(message);
    }
    // Here 'e' stands for a whole dictionary inside a variant, not for a single entry as in D-Bus
    // signatures.
    case 'e': {
        int result = sd_bus_message_open_container(message, 'v', "a{sv}");
        if (result >= 0)
            result = appendDict(message, *std::get<std::shared_ptr<const BusDict>>(value.value));
        return result < 0 ? result : sd_bus_message_close_container(message);
    }
    default: return -EINVAL;
    }
}

// Reads the present flags first so that the others are kept.
void setNonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

} // namespace

BusValue text(std::string value, char type) { return BusValue{type, std::move(value)}; }

// Chooses the stored type by the letter: a double for 'd', an unsigned 64-bit integer for y, q, u
// and t, and a signed one for the rest. So number('x', 0) holds a signed 0.
BusValue number(char type, double value)
{
    if (type == 'd')
        return BusValue{type, value};
    if (type == 'y' || type == 'q' || type == 'u' || type == 't')
        return BusValue{type, static_cast<std::uint64_t>(value)};
    return BusValue{type, static_cast<std::int64_t>(value)};
}

BusValue texts(std::vector<std::string> values) { return BusValue{'a', std::move(values)}; }

// The contents sit behind a shared pointer to const, so copies of the value share one dictionary
// that cannot be changed through them.
BusValue dict(BusDict values)
{
    return BusValue{'e', std::shared_ptr<const BusDict>(std::make_shared<BusDict>(std::move(values)))};
}

// Starts a dbus-daemon on a socket in its own temporary folder and returns once the daemon has
// printed its address.
PrivateBus::PrivateBus()
{
    // mkdtemp writes the final name over the X characters, so this must be a writable array.
    char folder[] = "/tmp/korvel-media-bus.XXXXXX";
    if (!::mkdtemp(folder))
        throw std::runtime_error("mkdtemp failed");
    m_folder = folder;
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    // The pipe's write end becomes descriptor 3 in the child, the number given to --print-address.
    // The daemon's error output goes to /dev/null.
    m_pid = spawn({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=unix:path=" + m_folder + "/bus",
                   "--print-address=3"},
                  environmentWith({}), {{ready[1], 3}, {quiet, 2}});
    ::close(quiet);
    ::close(ready[1]);
    // The daemon prints its address once it listens.
    pollfd fd{ready[0], POLLIN, 0};
    char buffer[512] = {};
    // Waits at most ten seconds. If the daemon exits early the pipe ends and the read returns 0,
    // so this case and a timeout both leave the address empty and end in the exception below.
    if (::poll(&fd, 1, 10000) == 1) {
        const ssize_t count = ::read(ready[0], buffer, sizeof buffer - 1);
        if (count > 0)
            m_address.assign(buffer, static_cast<std::size_t>(count));
    }
    ::close(ready[0]);
    // The printed address ends with a newline, which must not become part of it.
    while (!m_address.empty() && std::isspace(static_cast<unsigned char>(m_address.back())))
        m_address.pop_back();
    if (m_address.empty())
        throw std::runtime_error("dbus-daemon did not start");
}

PrivateBus::~PrivateBus()
{
    // The daemon is stopped before its folder goes. The error code overload keeps a failed removal
    // from throwing out of the destructor.
    stop();
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

void PrivateBus::stop()
{
    // Resetting the pid makes a second call harmless, as when a test stops the bus itself and the
    // destructor follows.
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
}

// The object is registered before the name is requested, so whoever sees the name appear can
// already call it. The properties may be filled in last because calls are handled only in
// process(). The callback keeps the address of this player, so a player must stay where it was
// created.
FakeMprisPlayer::FakeMprisPlayer(const std::string& address, const std::string& busName)
{
    m_bus = connect(address);
    check(sd_bus_add_object(
              m_bus, &m_slot, kObjectPath,
              [](sd_bus_message* call, void* player, sd_bus_error*) {
                  return static_cast<FakeMprisPlayer*>(player)->handle(call);
              },
              this),
          "sd_bus_add_object");
    check(sd_bus_request_name(m_bus, busName.c_str(), 0), "sd_bus_request_name");
    root["Identity"] = text("Fake Player");
    player["PlaybackStatus"] = text("Stopped");
    player["Rate"] = number('d', 1);
    player["Position"] = number('x', 0);
}

FakeMprisPlayer::~FakeMprisPlayer()
{
    // Messages kept for later each hold a reference, given back here before the connection is
    // closed.
    for (auto* message : m_held)
        sd_bus_message_unref(message);
    for (auto* message : m_unanswered)
        sd_bus_message_unref(message);
    sd_bus_slot_unref(m_slot);
    sd_bus_flush_close_unref(m_bus);
}

// Records each property read and player command in calls, then answers, holds or ignores it.
// Returning 1 tells sd-bus that the call was dealt with, even if no reply was sent; 0 leaves it to
// the library.
int FakeMprisPlayer::handle(sd_bus_message* call)
{
    // A D-Bus call may leave out its interface, in which case sd-bus returns null.
    const std::string interface = sd_bus_message_get_interface(call) ? sd_bus_message_get_interface(call) : "";
    const std::string member = sd_bus_message_get_member(call) ? sd_bus_message_get_member(call) : "";
    if (interface == "org.freedesktop.DBus.Properties" && (member == "Get" || member == "GetAll")) {
        const char* propertyInterface = nullptr;
        const char* property = nullptr;
        sd_bus_message_read_basic(call, 's', &propertyInterface);
        if (member == "Get")
            sd_bus_message_read_basic(call, 's', &property);
        // Gives entries such as "GetAll org.mpris.MediaPlayer2", with the property name added for
        // a Get.
        calls.push_back(member + " " + propertyInterface + (property ? std::string(" ") + property : ""));
        // Reading moved the message's cursor; answer() reads the same arguments again and needs it
        // back at the start.
        sd_bus_message_rewind(call, 1);
        if (replies == Replies::Hold) {
            // The extra reference keeps the message alive after this callback, until releaseHeld()
            // answers it.
            m_held.push_back(sd_bus_message_ref(call));
            return 1;
        }
        if (replies == Replies::Never) {
            // Kept without an answer until the destructor, so the caller sees neither a reply nor
            // an error from this player.
            m_unanswered.push_back(sd_bus_message_ref(call));
            return 1;
        }
        return answer(call);
    }
    // Commands are noted and acknowledged but change no property. A SetPosition is recorded as,
    // for example, "SetPosition /track/1 5000000".
    if (interface == kPlayerInterface) {
        std::string entry = member;
        if (member == "SetPosition") {
            const char* track = nullptr;
            std::int64_t position = 0;
            sd_bus_message_read(call, "ox", &track, &position);
            entry += std::string(" ") + track + " " + std::to_string(position);
        } else if (member == "Seek") {
            std::int64_t offset = 0;
            sd_bus_message_read(call, "x", &offset);
            entry += " " + std::to_string(offset);
        }
        calls.push_back(entry);
        return sd_bus_reply_method_return(call, "");
    }
    return 0;
}

int FakeMprisPlayer::answer(sd_bus_message* call)
{
    const std::string member = sd_bus_message_get_member(call);
    const char* interface = nullptr;
    const char* property = nullptr;
    sd_bus_message_read_basic(call, 's', &interface);
    // Any interface other than the player's is answered from the root properties.
    const BusDict& properties = std::string(interface) == kPlayerInterface ? player : root;
    sd_bus_message* reply = nullptr;
    check(sd_bus_message_new_method_return(call, &reply), "new_method_return");
    if (member == "GetAll") {
        check(appendDict(reply, properties), "append");
    } else {
        sd_bus_message_read_basic(call, 's', &property);
        const BusValue* value = busFind(properties, property);
        // A property missing from the map gives a D-Bus error, so a test can make one unavailable
        // by erasing it. The unused reply is released first.
        if (!value) {
            sd_bus_message_unref(reply);
            return sd_bus_reply_method_errorf(call, "org.freedesktop.DBus.Error.UnknownProperty", "no %s", property);
        }
        check(appendVariant(reply, *value), "append");
    }
    const int result = sd_bus_send(m_bus, reply, nullptr);
    sd_bus_message_unref(reply);
    return result < 0 ? result : 1;
}

// Announces the current values of the named player properties. Set them in player first; a key
// that is not there makes at() throw.
void FakeMprisPlayer::emitChanged(const std::vector<std::string>& keys)
{
    sd_bus_message* signal = nullptr;
    check(sd_bus_message_new_signal(m_bus, &signal, kObjectPath, "org.freedesktop.DBus.Properties", "PropertiesChanged"),
          "new_signal");
    BusDict changed;
    for (const auto& key : keys)
        changed[key] = player.at(key);
    check(sd_bus_message_append_basic(signal, 's', kPlayerInterface), "append");
    check(appendDict(signal, changed), "append");
    // A null list is written as an empty array. The signal's signature requires this third part,
    // the names of invalidated properties.
    check(sd_bus_message_append_strv(signal, nullptr), "append");
    check(sd_bus_send(m_bus, signal, nullptr), "send");
    sd_bus_message_unref(signal);
}

void FakeMprisPlayer::releaseHeld()
{
    // The list is moved out before answering. Replies carry the properties as they are now, not as
    // they were when the call came in, which lets a test change them in between.
    auto held = std::move(m_held);
    m_held.clear();
    for (auto* call : held) {
        answer(call);
        sd_bus_message_unref(call);
    }
}

// Matches by prefix: "Get" counts Get and GetAll alike, while "Get " with the space counts only
// single reads.
std::size_t FakeMprisPlayer::callCount(const std::string& prefix) const
{
    std::size_t count = 0;
    for (const auto& call : calls)
        count += call.starts_with(prefix) ? 1 : 0;
    return count;
}

void FakeMprisPlayer::process()
{
    // Each call handles at most one step, so it repeats until nothing is left to do or an error is
    // returned.
    while (sd_bus_process(m_bus, nullptr) > 0) {
    }
}

// Starts the program with pipes on its standard input, output and error. The pipe ends are
// close-on-exec, so the child keeps only the copies on 0, 1 and 2; this side closes the child's
// ends, so that end of file can be noticed.
ChildProcess::ChildProcess(const std::vector<std::string>& argv, const Environment& environment)
{
    int input[2], output[2], error[2];
    if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0 || ::pipe2(error, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    m_pid = spawn(argv, environmentWith(environment), {{input[0], 0}, {output[1], 1}, {error[1], 2}});
    ::close(input[0]);
    ::close(output[1]);
    ::close(error[1]);
    m_input = input[1];
    m_output = output[0];
    m_error = error[0];
    // collect() reads until nothing is left, which would block on an ordinary pipe while the child
    // is still running.
    setNonBlocking(m_output);
    setNonBlocking(m_error);
}

ChildProcess::~ChildProcess()
{
    // Once the exit status is known the child has been reaped and its pid may belong to another
    // process, so it must not be signalled.
    if (!m_exitStatus) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    for (int fd : {m_input, m_output, m_error}) {
        if (fd >= 0)
            ::close(fd);
    }
}

void ChildProcess::send(const std::string& line)
{
    const std::string bytes = line + "\n";
    // A partial write counts as a failure and is not continued.
    if (::write(m_input, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        throw std::runtime_error("cannot write to the bridge");
}

// The child then reads end of file on its standard input. The -1 keeps the destructor from closing
// the number again.
void ChildProcess::closeInput()
{
    ::close(m_input);
    m_input = -1;
}

// Leaves the child writing to a pipe without a reader. The -1 also makes collect() and
// addPollFds() pass over this stream.
void ChildProcess::closeOutput()
{
    ::close(m_output);
    m_output = -1;
}

// Takes in whatever the child has written, without waiting, and notes whether it has ended.
void ChildProcess::collect()
{
    char buffer[65536];
    for (ssize_t count; m_output >= 0 && (count = ::read(m_output, buffer, sizeof buffer)) > 0;) {
        m_partial.append(buffer, static_cast<std::size_t>(count));
        // Only complete lines move to m_lines. After reading "one\ntw", "one" is stored and "tw"
        // waits in m_partial for the rest.
        for (std::size_t end; (end = m_partial.find('\n')) != std::string::npos;) {
            m_lines.push_back(m_partial.substr(0, end));
            m_partial.erase(0, end + 1);
        }
    }
    for (ssize_t count; m_error >= 0 && (count = ::read(m_error, buffer, sizeof buffer)) > 0;)
        m_errors.append(buffer, static_cast<std::size_t>(count));
    if (!m_exitStatus) {
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            // Death by a signal is reported the way a shell does it: signal 9 gives 137. Setting
            // the status first also keeps the nested collect() from waiting again, so it goes one
            // level deep.
            m_exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            // The pipes hold what the process wrote before it ended.
            collect();
        }
    }
}

void ChildProcess::addPollFds(std::vector<pollfd>& fds) const
{
    for (int fd : {m_output, m_error}) {
        if (fd >= 0)
            fds.push_back(pollfd{fd, POLLIN, 0});
    }
}

BusTestRig::BusTestRig() : m_bus(std::make_unique<PrivateBus>()) {}

FakeMprisPlayer& BusTestRig::addPlayer(const std::string& suffix)
{
    // Players are held through pointers, so a reference returned earlier stays valid when the
    // vector grows.
    m_players.push_back(std::make_unique<FakeMprisPlayer>(m_bus->address(), "org.mpris.MediaPlayer2." + suffix));
    return *m_players.back();
}

// Starts the bridge either through the Perl launcher with the library or as the host program. A
// bridge started before is replaced, and ended by its destructor.
ChildProcess& BusTestRig::startBridge(std::optional<std::string> mode, bool launcher, ChildProcess::Environment extra)
{
    ChildProcess::Environment environment = std::move(extra);
    // try_emplace leaves existing entries alone, so a test can override both variables through
    // extra. An empty mode removes the mode variable from the child's environment.
    environment.try_emplace("DBUS_SESSION_BUS_ADDRESS", m_bus->address());
    environment.try_emplace("KORVEL_MEDIA_HELPER_MODE", mode);
    std::vector<std::string> argv = launcher ? std::vector<std::string>{"/usr/bin/perl", KORVEL_MEDIA_LAUNCHER,
                                                                         KORVEL_MEDIA_LIBRARY}
                                             : std::vector<std::string>{KORVEL_MEDIA_HOST};
    m_bridge = std::make_unique<ChildProcess>(argv, environment);
    return *m_bridge;
}

// Serves the players and collects the bridge's output until done() holds or the time is up. The
// condition is tested after a round of work and before the clock, so even a timeout of 0 gets one
// full round.
bool BusTestRig::waitFor(const std::function<bool()>& done, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        for (auto& player : m_players)
            player->process();
        if (m_bridge)
            m_bridge->collect();
        if (done())
            return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        std::vector<pollfd> fds;
        // sd-bus says itself which events it needs, such as writing while messages are queued.
        for (auto& player : m_players)
            fds.push_back(pollfd{sd_bus_get_fd(player->bus()), static_cast<short>(sd_bus_get_events(player->bus())), 0});
        if (m_bridge)
            m_bridge->addPollFds(fds);
        // Short slices: the bridge's end shows only through waitpid.
        ::poll(fds.data(), fds.size(), static_cast<int>(std::min<long>(left.count(), 20)));
    }
}

// The index counts from 0, so index 2 waits for three lines. A bridge must have been started; its
// error output goes into the exception to show why the line did not come.
nlohmann::json BusTestRig::waitForLine(std::size_t index, int timeoutMs)
{
    if (!waitFor([&] { return m_bridge->lines().size() > index; }, timeoutMs))
        throw std::runtime_error("no snapshot line " + std::to_string(index) + "; errors: " + m_bridge->errors());
    return m_bridge->snapshot(index);
}

void BusTestRig::serveFor(int milliseconds)
{
    // The condition never holds, so the whole time is spent serving; the false result is expected.
    waitFor([] { return false; }, milliseconds);
}

// Writes a two-minute sine tone with title and artist tags, encoded as Vorbis. Title and path
// stand in single quotes in the shell command, so neither may contain one.
void makeTone(const std::string& path, int frequency, const std::string& title)
{
    const std::string command = "ffmpeg -nostdin -loglevel error -y -f lavfi -i sine=frequency=" + std::to_string(frequency)
                                + ":duration=120 -metadata 'title=" + title + "' -metadata 'artist=Korvel Tests' -c:a libvorbis '"
                                + path + "'";
    // A failed assertion returns from this function only; the calling test is marked as failed but
    // goes on.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

} // namespace korvel::media::test
