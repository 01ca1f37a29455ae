#pragma once
// The updater of a build without an update feed: it never checks and never starts, but keeps
// its two automatic settings so they are there once a feed is.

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

// The sentence a start without a feed fails with.
QString noUpdateFeedSentence();

} // namespace korvel
