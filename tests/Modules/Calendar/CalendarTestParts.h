#pragma once
// Stand-ins for the calendar store's folder chooser and sleep watcher in tests.

#include "Platform/FileChooser/FolderChooser.h"
#include "Platform/SystemSleep/SystemSleep.h"

#include <functional>
#include <optional>
#include <vector>

namespace korvel::test {

// Answers folder requests as the test scripts them.
class ScriptedFolderChooser final : public FolderChooser {
public:
    void chooseFolder(const QString&, const QString& startPath,
                      std::function<void(std::optional<QString>)> done) override
    {
        starts.push_back(startPath);
        pending = std::move(done);
    }
    void answer(std::optional<QString> path)
    {
        auto done = std::move(pending);
        pending = nullptr;
        done(std::move(path));
    }

    std::vector<QString> starts;
    std::function<void(std::optional<QString>)> pending;
};

class AnnouncedSleep final : public SystemSleep {
public:
    struct Handle final : SystemSleepHandle {
        explicit Handle(AnnouncedSleep& owner) : owner(owner) {}
        ~Handle() override { owner.handler = nullptr; }
        AnnouncedSleep& owner;
    };
    std::unique_ptr<SystemSleepHandle> watchSleep(std::function<void(bool)> watcher) override
    {
        handler = std::move(watcher);
        return std::make_unique<Handle>(*this);
    }
    std::unique_ptr<SystemSleepHandle> delaySleepAndShutdown(const QString&) override { return nullptr; }
    std::function<void(bool)> handler;
};

} // namespace korvel::test
