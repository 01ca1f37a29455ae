#pragma once
// Korvel's one connection to the updater: mirrors the updater's state for the About page,
// offers a guarded check-now, chooses the update to offer from a feed, and holds back the
// relaunch that installs an update while the recorder or the meetings are busy. Main thread
// only.

#include "Core/ReferenceDate.h"
#include "Platform/Updater/Updater.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace korvel {

class MeetingStore;
class RecorderStore;
class UserDefaults;

// A display version the feed may offer: 1 to 3 dot-separated parts, each made only of the
// digits 0-9 and within a signed 64-bit integer.
bool isValidDisplayVersion(const QString& version);
// Among the items with a valid display version, the one with the highest build version; the
// first of equals. None when no item is valid.
std::optional<std::size_t> bestValidUpdateItem(const std::vector<UpdateFeedItem>& items);

// The busy test and the relaunch held back while it answers true.
struct KorvelUpdateDeferral {
    std::function<bool()> isBusy;
    std::function<void()> pendingInstall; // set only while an install is held back
};

class KorvelUpdateController : public QObject, public UpdaterDelegate {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The shell creates the update controller")
    Q_PROPERTY(bool canCheckForUpdates READ canCheckForUpdates NOTIFY canCheckForUpdatesChanged)
    Q_PROPERTY(bool automaticallyChecks READ automaticallyChecks NOTIFY automaticallyChecksChanged)
    Q_PROPERTY(bool automaticallyDownloads READ automaticallyDownloads NOTIFY automaticallyDownloadsChanged)
    Q_PROPERTY(bool isWaitingForRecording READ isWaitingForRecording NOTIFY isWaitingForRecordingChanged)
    // The empty text when the updater started or was not started yet.
    Q_PROPERTY(QString startupError READ startupErrorText NOTIFY startupErrorChanged)
    // The updater, whose setters the About page's switches call.
    Q_PROPERTY(Updater* controller READ updaterObject CONSTANT)
    Q_PROPERTY(QString versionText READ versionText CONSTANT)
    // The About page's footnote: its lines and their tone ("error", "waiting" or "plain").
    Q_PROPERTY(QStringList footnoteLines READ footnoteLines NOTIFY footnoteChanged)
    Q_PROPERTY(QString footnoteTone READ footnoteTone NOTIFY footnoteChanged)
public:
    // Holds `recorder` and `meetings` weakly; a store that is gone counts as idle.
    KorvelUpdateController(std::unique_ptr<Updater> updater, UserDefaults& defaults, RecorderStore* recorder,
                           MeetingStore* meetings, QObject* parent = nullptr);
    ~KorvelUpdateController() override;

    Updater& updater() const { return *m_updater; }
    Updater* updaterObject() const { return m_updater.get(); }

    bool canCheckForUpdates() const { return m_canCheckForUpdates; }
    bool automaticallyChecks() const { return m_automaticallyChecks; }
    bool automaticallyDownloads() const { return m_automaticallyDownloads; }
    std::optional<ReferenceDate> lastCheck() const { return m_lastCheck; }
    bool isWaitingForRecording() const { return m_isWaitingForRecording; }
    const std::optional<QString>& startupError() const { return m_startupError; }
    QString startupErrorText() const { return m_startupError.value_or(QString()); }
    QString versionText() const;
    QStringList footnoteLines() const;
    QString footnoteTone() const;

    // Marks this account as having launched Korvel, then starts the updater unless it already
    // started; a failure keeps its sentence in startupError and the next call tries again.
    void start();
    // The About page's check-now: nothing while no check can start.
    Q_INVOKABLE void requestUpdateCheck();

    // UpdaterDelegate.
    std::optional<std::size_t> bestValidUpdate(const std::vector<UpdateFeedItem>& items) override;
    bool shouldPostponeRelaunch(std::function<void()> install) override;
    void updateAborted(const QString& error) override;

signals:
    void canCheckForUpdatesChanged();
    void automaticallyChecksChanged();
    void automaticallyDownloadsChanged();
    void lastCheckChanged();
    void isWaitingForRecordingChanged();
    void startupErrorChanged();
    void footnoteChanged();

private:
    void idleCheck();
    void setWaitingForRecording(bool waiting);

    bool m_canCheckForUpdates = false;
    bool m_automaticallyChecks = false;
    bool m_automaticallyDownloads = false;
    std::optional<ReferenceDate> m_lastCheck;
    bool m_isWaitingForRecording = false;
    std::optional<QString> m_startupError;
    KorvelUpdateDeferral m_deferral;
    bool m_started = false;
    UserDefaults& m_defaults;
    std::unique_ptr<Updater> m_updater;
};

} // namespace korvel
