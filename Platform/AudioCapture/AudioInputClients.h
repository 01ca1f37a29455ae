#pragma once
// The applications that are recording from an input device right now (a microphone, not the
// monitor of an output), as the sound server knows them from their record streams.

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace korvel {

// One running record stream on a real input, with what its application told the server.
struct AudioInputClient {
    std::int32_t pid = 0;    // the recording process; 0 when the stream did not say
    QString binary;          // its executable's file name
    QString applicationId;   // the application's own id, often its desktop id
    QString applicationName; // the name it gave the server
    QString sandboxAppId;    // the Flatpak application id the server's portal saw, if any

    friend bool operator==(const AudioInputClient&, const AudioInputClient&) = default;
};

// Ends a watch when it goes; no callback runs after its destructor returns.
class AudioInputClientWatch {
public:
    virtual ~AudioInputClientWatch() = default;
    // Whether the watch hears the server now; while it does not, only asking current()
    // again finds changes (and connects again once the server is back).
    virtual bool isLive() const { return true; }
};

class AudioInputClients {
public:
    virtual ~AudioInputClients() = default;
    // The streams that record from an input device and are not paused, in the server's
    // order. Empty when the server cannot be reached. May block briefly.
    virtual std::vector<AudioInputClient> current() = 0;
    // Calls `changed` (on any thread, without arguments) whenever the answer of current()
    // may have changed, and when the watch stops hearing the server, until the watch goes;
    // null when the server cannot be watched.
    virtual std::unique_ptr<AudioInputClientWatch> watch(std::function<void()> changed) = 0;
};

} // namespace korvel
