/*
 * Sits between the updater and the About page, and acts as the updater's delegate. Updater signals
 * flow through small lambdas into mirrored fields, whose change signals refresh the page. When the
 * updater wants to relaunch, the busy test decides between letting it go on and keeping its
 * continuation; later busy changes in either store lead to idleCheck(), which runs what was kept.
 * The startup error, the waiting flag and the last check together make the footnote, so a change
 * to one of them also emits footnoteChanged().
 */
#include "Updates/KorvelUpdateController.h"

#include "Core/UserDefaults.h"
#include "Generated/KorvelVersion.h"
#include "Meetings/Store/MeetingStore.h"
#include "Modules/Recorder/RecorderStore.h"
#include "Platform/Updater/VersionComparator.h"
#include "Shared/Preferences/LaunchHistoryKeys.h"
#include "Updates/KorvelUpdateSettingsText.h"

namespace korvel {

bool isValidDisplayVersion(const QString& version)
{
    const QStringList parts = version.split(QLatin1Char('.'));
    if (parts.size() > 3)
        return false;
    return std::all_of(parts.cbegin(), parts.cend(), [](const QString& part) {
        if (part.isEmpty())
            return false;
        // The digits are tested by hand because toLongLong() alone would also take a sign or
        // surrounding spaces, as in "+1".
        for (const QChar c : part)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        // Digits alone can still overflow: 9223372036854775807 fits, 9223372036854775808 does not.
        bool fits = false;
        part.toLongLong(&fits);
        return fits;
    });
}

std::optional<std::size_t> bestValidUpdateItem(const std::vector<UpdateFeedItem>& items)
{
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!isValidDisplayVersion(items[i].displayVersion))
            continue;
        // The strict comparison keeps the earlier of equal builds. With builds 57 ("1.2.0"), 60
        // ("1.3-beta") and 57 ("1.2.1"), the second is skipped for its display version and index 0
        // wins.
        if (!best || compareVersions(items[*best].buildVersion, items[i].buildVersion) < 0)
            best = i;
    }
    return best;
}

KorvelUpdateController::KorvelUpdateController(std::unique_ptr<Updater> updater, UserDefaults& defaults,
                                               RecorderStore* recorder, MeetingStore* meetings, QObject* parent)
    : QObject(parent), m_defaults(defaults), m_updater(std::move(updater))
{
    const QPointer<RecorderStore> weakRecorder(recorder);
    const QPointer<MeetingStore> weakMeetings(meetings);
    // The lambda holds weak pointers instead of the controller, and tests each one on every call
    // because a store may be destroyed between calls.
    m_deferral.isBusy = [weakRecorder, weakMeetings] {
        if (weakRecorder && weakRecorder->isBusyForUpdate())
            return true;
        return weakMeetings && weakMeetings->isBusyForUpdate();
    };

    Updater& source = *m_updater;
    source.setDelegate(this);
    // The mirrors take the updater's values now and follow every later change; nothing else
    // writes them.
    const auto mirror = [this](auto& field, auto value, void (KorvelUpdateController::*changed)()) {
        if (field == value)
            return;
        field = value;
        emit(this->*changed)();
        if (changed == &KorvelUpdateController::lastCheckChanged)
            emit footnoteChanged();
    };
    const auto canCheck = [this, mirror] {
        mirror(m_canCheckForUpdates, m_updater->canCheckForUpdates(), &KorvelUpdateController::canCheckForUpdatesChanged);
    };
    const auto checks = [this, mirror] {
        mirror(m_automaticallyChecks, m_updater->automaticallyChecksForUpdates(),
               &KorvelUpdateController::automaticallyChecksChanged);
    };
    const auto downloads = [this, mirror] {
        mirror(m_automaticallyDownloads, m_updater->automaticallyDownloadsUpdates(),
               &KorvelUpdateController::automaticallyDownloadsChanged);
    };
    const auto lastCheck = [this, mirror] {
        mirror(m_lastCheck, m_updater->lastUpdateCheckDate(), &KorvelUpdateController::lastCheckChanged);
    };
    canCheck();
    connect(&source, &Updater::canCheckForUpdatesChanged, this, canCheck);
    checks();
    connect(&source, &Updater::automaticallyChecksForUpdatesChanged, this, checks);
    downloads();
    connect(&source, &Updater::automaticallyDownloadsUpdatesChanged, this, downloads);
    lastCheck();
    connect(&source, &Updater::lastUpdateCheckDateChanged, this, lastCheck);

    // Queued, so the idle check sees the state the store has just announced.
    if (meetings)
        connect(meetings, &MeetingStore::isBusyForUpdateChanged, this, &KorvelUpdateController::idleCheck,
                Qt::QueuedConnection);
    if (recorder)
        connect(recorder, &RecorderStore::isBusyForUpdateChanged, this, &KorvelUpdateController::idleCheck,
                Qt::QueuedConnection);
}

// The updater is a member and outlives this body, so the link back is cut first; otherwise its
// teardown could call a delegate that is partly destroyed. A delegate set by someone else is left
// alone.
KorvelUpdateController::~KorvelUpdateController()
{
    if (m_updater->delegate() == this)
        m_updater->setDelegate(nullptr);
}

QString KorvelUpdateController::versionText() const
{
    return update_settings::versionLine(QString::fromUtf8(kKorvelVersion), QString::fromUtf8(kKorvelBuildNumber));
}

QStringList KorvelUpdateController::footnoteLines() const
{
    return update_settings::footnote(m_startupError, m_isWaitingForRecording, m_lastCheck).lines;
}

QString KorvelUpdateController::footnoteTone() const
{
    switch (update_settings::footnote(m_startupError, m_isWaitingForRecording, m_lastCheck).tone) {
    case update_settings::FootnoteTone::error: return QStringLiteral("error");
    case update_settings::FootnoteTone::waiting: return QStringLiteral("waiting");
    case update_settings::FootnoteTone::plain: break;
    }
    return QStringLiteral("plain");
}

// After this call the stored key no longer tells a first launch from a later one, so whoever needs
// that answer must read it before.
void KorvelUpdateController::start()
{
    // Whether or not the updater starts, the next launch is not a new installation.
    m_defaults.setBool(QString::fromLatin1(launch_history::kHasLaunchedBeforeKey), true);
    if (m_started)
        return;
    if (const std::optional<QString> error = m_updater->start()) {
        m_startupError = *error;
        emit startupErrorChanged();
        emit footnoteChanged();
        return;
    }
    m_started = true; // an earlier error stays shown
}

void KorvelUpdateController::requestUpdateCheck()
{
    // Tests the mirrored flag, the same value the page's button sees.
    if (!m_canCheckForUpdates)
        return;
    m_updater->checkForUpdates();
}

std::optional<std::size_t> KorvelUpdateController::bestValidUpdate(const std::vector<UpdateFeedItem>& items)
{
    return bestValidUpdateItem(items);
}

bool KorvelUpdateController::shouldPostponeRelaunch(std::function<void()> install)
{
    // Asked once, so that the kept continuation, the waiting flag and the answer to the updater
    // agree. When idle, `install` is dropped and false lets the updater carry on by itself.
    const bool busy = m_deferral.isBusy();
    // A relaunch now ends the process; a continuation held from before must not fire after it.
    m_deferral.pendingInstall = busy ? std::move(install) : nullptr;
    setWaitingForRecording(busy);
    return busy;
}

// Without dropping the continuation, the next idle check would relaunch for an update that has
// already failed.
void KorvelUpdateController::updateAborted(const QString&)
{
    m_deferral.pendingInstall = nullptr;
    setWaitingForRecording(false);
}

void KorvelUpdateController::idleCheck()
{
    if (!m_deferral.pendingInstall)
        return;
    // The continuation is emptied before it runs, so it runs at most once even if it leads back
    // here.
    if (!m_deferral.isBusy())
        std::exchange(m_deferral.pendingInstall, nullptr)();
    // Reads the field again instead of assuming false: still busy keeps the flag set, and so does
    // a new continuation stored during the call above.
    setWaitingForRecording(bool(m_deferral.pendingInstall));
}

void KorvelUpdateController::setWaitingForRecording(bool waiting)
{
    if (m_isWaitingForRecording == waiting)
        return;
    m_isWaitingForRecording = waiting;
    emit isWaitingForRecordingChanged();
    emit footnoteChanged();
}

} // namespace korvel

#include "moc_KorvelUpdateController.cpp"
