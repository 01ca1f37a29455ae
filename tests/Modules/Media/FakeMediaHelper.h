#pragma once
// Stands in for the now-playing helper: the test hands the store snapshots and failures and
// reads the commands the store sent.

#include "Modules/Media/MediaHelperConnection.h"

#include <optional>
#include <vector>

namespace korvel::test {

struct SentCommand {
    QString command;
    std::optional<double> position;
    std::optional<bool> playing;
    bool operator==(const SentCommand&) const = default;
};

class FakeConnection final : public MediaHelperConnection {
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
    std::vector<SentCommand> sent;
};

} // namespace korvel::test
