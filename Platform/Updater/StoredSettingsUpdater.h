#pragma once
// The part every updater shares: its two automatic settings and its last-check date, kept in
// Korvel's settings file under "korvel.updates.…" keys and reported through the change
// signals.

#include "Platform/Updater/Updater.h"

namespace korvel {

class UserDefaults;

namespace updater_keys {
inline constexpr char kAutomaticallyChecks[] = "korvel.updates.automaticallyChecks";
inline constexpr char kAutomaticallyDownloads[] = "korvel.updates.automaticallyDownloads";
inline constexpr char kLastCheckDate[] = "korvel.updates.lastCheckDate";
// The feed address that replaces the one the build names.
inline constexpr char kFeedURL[] = "korvel.updates.feedURL";
} // namespace updater_keys

class StoredSettingsUpdater : public Updater {
    Q_OBJECT
public:
    // Automatic checks read `checksByDefault` until they are set.
    StoredSettingsUpdater(UserDefaults& defaults, bool checksByDefault, QObject* parent = nullptr);

    bool automaticallyChecksForUpdates() const override;
    bool automaticallyDownloadsUpdates() const override;
    std::optional<ReferenceDate> lastUpdateCheckDate() const override;
    void setAutomaticallyChecksForUpdates(bool checks) override;
    void setAutomaticallyDownloadsUpdates(bool downloads) override;

protected:
    UserDefaults& defaults() const { return m_defaults; }
    void setLastUpdateCheckDate(ReferenceDate date);

private:
    UserDefaults& m_defaults;
    bool m_checksByDefault;
};

} // namespace korvel
