#pragma once
// What the media store asks of its now-playing helper: snapshots in, commands out, and a
// status sentence when the helper can't start or has ended. Everything on the main thread.

#include "Modules/Media/MediaSnapshot.h"

#include <QString>

#include <functional>
#include <optional>

namespace korvel {

class MediaHelperConnection {
public:
    using SnapshotCallback = std::function<void(const MediaSnapshot&)>;
    using FailureCallback = std::function<void(const QString&)>;

    virtual ~MediaHelperConnection() = default;
    // Set once, before the first start(); both are called on the main thread.
    virtual void setCallbacks(SnapshotCallback onSnapshot, FailureCallback onFailure) = 0;
    // Launches a helper unless one runs; failures go to the failure callback.
    virtual void start() = 0;
    // Cancels a pending restart and ends the helper; no callback of it arrives afterwards.
    virtual void stop() = 0;
    // Writes one command line while a helper runs; does nothing otherwise.
    virtual void send(const QString& command, std::optional<double> position = std::nullopt,
                      std::optional<bool> playing = std::nullopt) = 0;
};

} // namespace korvel
