#pragma once
// An updater that never checks and never starts but keeps its two automatic settings, for
// the tests and the gallery's settings windows.

#include "Platform/Updater/FeedUpdater.h"
#include "Platform/Updater/StoredSettingsUpdater.h"

namespace korvel {

class NullUpdater final : public StoredSettingsUpdater {
    Q_OBJECT
public:
    explicit NullUpdater(UserDefaults& defaults, QObject* parent = nullptr);

    bool canCheckForUpdates() const override { return false; }
    // Always fails: there is no feed to check.
    std::optional<QString> start() override;
    void checkForUpdates() override {}
};

} // namespace korvel
