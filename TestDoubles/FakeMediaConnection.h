#pragma once
// Stands in for the now-playing helper, for tests, the view gallery and benchmarks: the caller
// hands the store snapshots and failures and reads the commands the store sent.

#include "Modules/Media/MediaHelperConnection.h"

#include <optional>
#include <vector>

namespace korvel {

struct SentMediaCommand {
    QString command;
    std::optional<double> position;
    std::optional<bool> playing;
    bool operator==(const SentMediaCommand&) const = default;
};

class FakeMediaConnection final : public MediaHelperConnection {
public:
    void setCallbacks(SnapshotCallback onSnapshot, FailureCallback onFailure) override
    {
        snapshot = std::move(onSnapshot);
        failure = std::move(onFailure);
    }
    void start() override { starts += 1; }
    void stop() override { stops += 1; }
    void send(const QString& command, std::optional<double> position, std::optional<bool> playing) override
    {
        sent.push_back({command, position, playing});
    }
    SnapshotCallback snapshot;
    FailureCallback failure;
    int starts = 0;
    int stops = 0;
    std::vector<SentMediaCommand> sent;
};

} // namespace korvel
