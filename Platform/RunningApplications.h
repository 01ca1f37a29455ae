#pragma once
// The applications behind running processes: which application a process belongs to, the
// process responsible for a helper, and the name the desktop shows for it.

#include <QString>

#include <cstdint>
#include <optional>

namespace korvel {

struct RunningApplication {
    // The Flatpak application id for a sandboxed process, else its executable's file name.
    QString identifier;
    // The localised name of the application's desktop entry; empty when none is found.
    QString name;

    friend bool operator==(const RunningApplication&, const RunningApplication&) = default;
};

class RunningApplications {
public:
    virtual ~RunningApplications() = default;
    // The application process `pid` runs; none when the process is gone or unreadable.
    virtual std::optional<RunningApplication> application(std::int32_t pid) = 0;
    // The process that stands for `pid`'s application: its farthest ancestor reached through
    // parents that run the same executable or share its Flatpak instance; `pid` itself otherwise.
    virtual std::int32_t responsibleProcess(std::int32_t pid) = 0;
    // The Flatpak application id of `pid`'s sandbox; empty when it runs outside one.
    virtual QString sandboxAppId(std::int32_t pid) = 0;
};

} // namespace korvel
