#pragma once
// The updater of a build with a signed update feed. It fetches the feed over HTTPS (plain
// HTTP only to loopback hosts), offers the item the delegate chooses when its build is newer
// than the running one, streams the archive to the download folder, checks its length,
// SHA-256 and Ed25519 signature before unpacking it into the release layout, and makes it
// current at quit or, through "Install and Relaunch", once the delegate lets the relaunch go.
// A copy running from outside the layout checks and tells, but downloads nothing.
// Automatic checks run daily, the first a minute after start. Main thread only.

#include "Platform/Updater/ReleaseLayout.h"
#include "Platform/Updater/StoredSettingsUpdater.h"
#include "Platform/Updater/UpdateFeed.h"

#include <QByteArray>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

namespace korvel {

class Clock;
class Sha256;
class UpdatePrompt;

struct FeedUpdaterSetup {
    QUrl builtInFeedURL;        // empty in a build without a feed
    QByteArray publicKey;       // the raw Ed25519 key the build trusts; empty without one
    QString runningBuild;       // the build number of this copy
    QString executablePath;     // the running program
    ReleaseLayout layout = ReleaseLayout::forThisAccount();
    QString downloadFolderPath; // where archives stream to
    QString architecture = updateArchitecture();
    // Starts `launchPath` once this process has ended, then asks the application to quit.
    std::function<void(const QString& launchPath)> relaunch;
    std::chrono::milliseconds requestTimeout = std::chrono::seconds(30);
    std::chrono::milliseconds firstCheckDelay = std::chrono::minutes(1);
    std::chrono::milliseconds checkInterval = std::chrono::hours(24);

    // The setup of the running program: the build's feed, the key installed beside it
    // ("../share/korvel/update-key.pem"), its build number, the account's release layout and
    // "$XDG_CACHE_HOME/korvel/updates".
    static FeedUpdaterSetup forThisCopy(std::function<void(const QString& launchPath)> relaunch);
};

// The largest feed read.
inline constexpr qint64 kUpdateFeedByteLimit = 1 << 20;

// Whether requests may go to `url`: HTTPS anywhere, plain HTTP only to a loopback host.
bool isAllowedUpdateURL(const QUrl& url);

class FeedUpdater final : public StoredSettingsUpdater {
    Q_OBJECT
public:
    // `prompt` and `clock` are not owned and outlive the updater.
    FeedUpdater(UserDefaults& defaults, FeedUpdaterSetup setup, UpdatePrompt& prompt, const Clock& clock,
                QObject* parent = nullptr);
    ~FeedUpdater() override;

    bool canCheckForUpdates() const override;
    // Cleans what an earlier install left, then schedules the automatic checks; fails without
    // a feed or a key.
    std::optional<QString> start() override;
    void checkForUpdates() override;
    void installOnQuit() override;

    // The feed address in use: the setting's, else the build's; empty without either.
    QUrl feedURL() const;
    // Whether this copy runs from a release of the layout and so can install updates.
    bool canInstall() const { return m_runningRelease.has_value(); }
    // The build unpacked and waiting to become current; empty when none.
    const QString& readyBuild() const { return m_readyBuild; }

private:
    enum class Origin { user, automatic };
    void check(Origin origin);
    void checkFinished(Origin origin, QNetworkReply* reply, bool tooLarge);
    void offer(Origin origin, const SignedUpdateItem& item);
    void download(const SignedUpdateItem& item, bool relaunchAfter);
    // Moves what has arrived to the file, stopping past the announced length.
    void drainDownload();
    void downloadFinished(bool relaunchAfter);
    void abortDownload(const QString& sentence);
    void requestRelaunch();
    void setBusy(bool busy);
    QNetworkReply* get(const QUrl& url);

    FeedUpdaterSetup m_setup;
    UpdatePrompt& m_prompt;
    const Clock& m_clock;
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::optional<QString> m_runningRelease;
    QTimer m_checkTimer;
    bool m_started = false;
    bool m_busy = false;
    QString m_announcedBuild;
    QString m_readyBuild;
    bool m_installed = false;
    bool m_relaunched = false;
    // The download in progress.
    QPointer<QNetworkReply> m_reply;
    std::optional<SignedUpdateItem> m_downloading;
    QFile m_file;
    std::unique_ptr<Sha256> m_hash;
    qint64 m_received = 0;
    std::optional<QString> m_downloadError;
};

// The sentence a start without a feed fails with.
QString noUpdateFeedSentence();

} // namespace korvel
