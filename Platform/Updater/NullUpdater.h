#pragma once
// The updater of a build without an update feed: it never checks and never starts, but keeps
// its two automatic settings so they are there once a feed is.

#include "Platform/Updater/Updater.h"

namespace korvel {

class UserDefaults;

namespace updater_keys {
inline constexpr char kAutomaticallyChecks[] = "korvel.updates.automaticallyChecks";
inline constexpr char kAutomaticallyDownloads[] = "korvel.updates.automaticallyDownloads";
inline constexpr char kLastCheckDate[] = "korvel.updates.lastCheckDate";
} // namespace updater_keys

class NullUpdater final : public Updater {
    Q_OBJECT
public:
    explicit NullUpdater(UserDefaults& defaults, QObject* parent = nullptr);

    bool canCheckForUpdates() const override { return false; }
    bool automaticallyChecksForUpdates() const override;
    bool automaticallyDownloadsUpdates() const override;
    std::optional<ReferenceDate> lastUpdateCheckDate() const override;
    void setAutomaticallyChecksForUpdates(bool checks) override;
    void setAutomaticallyDownloadsUpdates(bool downloads) override;
    // Always fails: there is no feed to check.
    std::optional<QString> start() override;
    void checkForUpdates() override {}

private:
    UserDefaults& m_defaults;
};

} // namespace korvel
