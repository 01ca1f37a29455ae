#pragma once
// The application updater: finds updates in a feed, downloads them and installs them with a
// relaunch. Its two automatic settings and its last-check date live in Korvel's settings file
// under "korvel.updates.…" keys. Main thread only.

#include "Core/ReferenceDate.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace korvel {

// One item of an update feed.
struct UpdateFeedItem {
    QString displayVersion; // the version people read, "1.2.3"
    QString buildVersion;   // what versions are ordered by, "57"
};

// What the updater asks its owner.
class UpdaterDelegate {
public:
    virtual ~UpdaterDelegate() = default;
    // The index of the item to offer among `items` (feed order); none offers no update.
    virtual std::optional<std::size_t> bestValidUpdate(const std::vector<UpdateFeedItem>& items) = 0;
    // Whether the relaunch that installs an update waits until `install` is called; false
    // relaunches now and `install` is never called.
    virtual bool shouldPostponeRelaunch(std::function<void()> install) = 0;
    // The update in progress was given up because of `error`.
    virtual void updateAborted(const QString& error) = 0;
};

class Updater : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // A check can start now.
    virtual bool canCheckForUpdates() const = 0;
    virtual bool automaticallyChecksForUpdates() const = 0;
    virtual bool automaticallyDownloadsUpdates() const = 0;
    // When the last check ran; none before the first.
    virtual std::optional<ReferenceDate> lastUpdateCheckDate() const = 0;

    // Store the setting and report it through its change signal.
    Q_INVOKABLE virtual void setAutomaticallyChecksForUpdates(bool checks) = 0;
    Q_INVOKABLE virtual void setAutomaticallyDownloadsUpdates(bool downloads) = 0;

    // Starts the updater; the sentence that says why it could not, or none.
    virtual std::optional<QString> start() = 0;
    // A check the user asked for; what it shows is the updater's.
    Q_INVOKABLE virtual void checkForUpdates() = 0;
    // The application is quitting (the quit was confirmed): an update that is ready installs
    // now and takes effect at the next start.
    virtual void installOnQuit() {}

    // Who answers the updater's questions; not owned, set before start().
    void setDelegate(UpdaterDelegate* delegate) { m_delegate = delegate; }
    UpdaterDelegate* delegate() const { return m_delegate; }

signals:
    void canCheckForUpdatesChanged();
    void automaticallyChecksForUpdatesChanged();
    void automaticallyDownloadsUpdatesChanged();
    void lastUpdateCheckDateChanged();

private:
    UpdaterDelegate* m_delegate = nullptr;
};

} // namespace korvel
