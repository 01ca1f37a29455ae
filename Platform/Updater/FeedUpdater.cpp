/*
 * Checks a feed for a newer build, downloads, verifies and unpacks it, and activates it for a
 * relaunch or on quit. A check, begun by the timer or by the user, passes through check(),
 * checkFinished() and offer(). From there download() streams the file through drainDownload(), and
 * downloadFinished() turns it into an unpacked release named by m_readyBuild, which
 * requestRelaunch() or installOnQuit() activates. m_busy keeps checks and downloads from
 * overlapping, and start() has to succeed before the first check.
 */
#include "Platform/Updater/FeedUpdater.h"

#include "Core/Clock.h"
#include "Core/RegularFile.h"
#include "Core/UserDefaults.h"
#include "Generated/KorvelUpdateFeed.h"
#include "Generated/KorvelVersion.h"
#include "Platform/Updater/UpdatePrompt.h"
#include "Platform/Updater/UpdateVerification.h"
#include "Platform/Updater/VersionComparator.h"

#include <QCoreApplication>
#include <QDir>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStandardPaths>

namespace korvel {

namespace {

// How much of a download is held in memory at a time.
constexpr qint64 kReadChunk = 64 * 1024;

} // namespace

FeedUpdaterSetup FeedUpdaterSetup::forThisCopy(std::function<void(const QString& launchPath)> relaunch)
{
    FeedUpdaterSetup setup;
    setup.builtInFeedURL = QUrl(QString::fromUtf8(kKorvelUpdateFeedURL));
    // The key is looked up relative to the program's own folder, so an installation can be moved
    // as a whole.
    RegularFileDescriptor opened(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/korvel/update-key.pem"));
    QFile key;
    // A key that can't be opened or parsed leaves publicKey empty, which start() reports by its
    // size.
    if (opened.handOverTo(key))
        setup.publicKey = ed25519PublicKeyFromPem(key.read(64 * 1024)).value_or(QByteArray());
    setup.runningBuild = QString::fromUtf8(kKorvelBuildNumber);
    setup.executablePath = QCoreApplication::applicationFilePath();
    setup.downloadFolderPath =
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/korvel/updates");
    setup.relaunch = std::move(relaunch);
    return setup;
}

bool isAllowedUpdateURL(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    if (url.scheme() != QLatin1String("http"))
        return false;
    const QString host = url.host();
    return host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
}

// The base class is initialized before the members, so it reads builtInFeedURL before `setup` is
// moved from.
FeedUpdater::FeedUpdater(UserDefaults& defaults, FeedUpdaterSetup setup, UpdatePrompt& prompt, const Clock& clock,
                         QObject* parent)
    : StoredSettingsUpdater(defaults, !setup.builtInFeedURL.isEmpty(), parent),
      m_setup(std::move(setup)),
      m_prompt(prompt),
      m_clock(clock),
      m_network(std::make_unique<QNetworkAccessManager>()),
      m_runningRelease(m_setup.layout.runningBuild(m_setup.executablePath))
{
    // With this policy a redirect waits until redirectAllowed() is emitted, which get() does after
    // checking the target.
    m_network->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
    m_checkTimer.setSingleShot(true);
    connect(&m_checkTimer, &QTimer::timeout, this, [this] {
        // Armed again before anything else, so that a round skipped because of the setting or a
        // running download doesn't end the automatic checks.
        m_checkTimer.start(m_setup.checkInterval);
        if (automaticallyChecksForUpdates() && !m_busy)
            check(Origin::automatic);
    });
    connect(&defaults, &UserDefaults::changed, this, [this](const QString& key) {
        // canCheckForUpdates() depends on whether there is a feed address, so a changed address
        // can change its answer.
        if (key == QLatin1String(updater_keys::kFeedURL))
            emit canCheckForUpdatesChanged();
    });
}

FeedUpdater::~FeedUpdater()
{
    if (m_reply)
        m_reply->abort();
    // A file still open here is an unfinished download; remove() closes it before deleting it.
    if (m_file.isOpen())
        m_file.remove();
}

QUrl FeedUpdater::feedURL() const
{
    // A stored address takes precedence over the built-in one.
    const QString stored = defaults().stringOr(QLatin1String(updater_keys::kFeedURL), {});
    return stored.isEmpty() ? m_setup.builtInFeedURL : QUrl(stored);
}

bool FeedUpdater::canCheckForUpdates() const
{
    return m_started && !m_busy && !feedURL().isEmpty();
}

// Returns the reason why updates can't work, or nothing once the timer runs. The cleaning up
// happens in either case.
std::optional<QString> FeedUpdater::start()
{
    // Whatever a crash mid-install left goes first, so "current" is the one release in use.
    m_setup.layout.cleanUp(m_runningRelease);
    // The whole folder goes, so it must hold nothing but downloads.
    if (!m_setup.downloadFolderPath.isEmpty())
        QDir(m_setup.downloadFolderPath).removeRecursively();
    if (feedURL().isEmpty())
        return noUpdateFeedSentence();
    // A raw Ed25519 public key is 32 bytes long; an empty one means that none was loaded.
    if (m_setup.publicKey.size() != 32)
        return tr("This copy of Korvel has no key to check updates with.");
    if (m_started)
        return std::nullopt;
    m_started = true;
    m_checkTimer.start(m_setup.firstCheckDelay);
    emit canCheckForUpdatesChanged();
    return std::nullopt;
}

void FeedUpdater::checkForUpdates()
{
    if (canCheckForUpdates())
        check(Origin::user);
}

void FeedUpdater::installOnQuit()
{
    // m_installed takes the result, so a failed activation can be tried again, while a release
    // already activated is not activated twice.
    if (!m_readyBuild.isEmpty() && !m_installed)
        m_installed = m_setup.layout.activate(m_readyBuild);
}

QNetworkReply* FeedUpdater::get(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(int(m_setup.requestTimeout.count()));
    QNetworkReply* reply = m_network->get(request);
    // A redirect is followed only where a request could go in the first place.
    connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl& target) {
        if (isAllowedUpdateURL(target))
            emit reply->redirectAllowed();
        else
            reply->abort();
    });
    return reply;
}

void FeedUpdater::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit canCheckForUpdatesChanged();
}

// `origin` decides who hears of the outcome: a failure or "up to date" is shown only to a user who
// asked, and an automatic check stays quiet about them.
void FeedUpdater::check(Origin origin)
{
    const QUrl url = feedURL();
    if (!isAllowedUpdateURL(url)) {
        if (origin == Origin::user)
            m_prompt.showFailure(tr("The update feed's address is not a secure web address."));
        return;
    }
    setBusy(true);
    QNetworkReply* reply = get(url);
    // Shared because both handlers outlive this call.
    auto tooLarge = std::make_shared<bool>(false);
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply, tooLarge](qint64 received, qint64 total) {
        // `total` is -1 while the size is unknown, so `received` has to be tested as well.
        if (received > kUpdateFeedByteLimit || total > kUpdateFeedByteLimit) {
            *tooLarge = true;
            // The flag is set first, because abort() emits finished(), whose handler passes the
            // flag on.
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, origin, reply, tooLarge] {
        reply->deleteLater();
        checkFinished(origin, reply, *tooLarge);
    });
}

void FeedUpdater::checkFinished(Origin origin, QNetworkReply* reply, bool tooLarge)
{
    // Cleared before the result is handled, as offer() may start a download that sets it again.
    setBusy(false);
    const auto fail = [&](const QString& sentence) {
        if (origin == Origin::user)
            m_prompt.showFailure(sentence);
    };
    if (tooLarge)
        return fail(tr("The update feed is too large."));
    if (reply->error() != QNetworkReply::NoError)
        return fail(tr("The update feed could not be loaded: %1").arg(reply->errorString()));
    // Asking for one byte more than the limit tells a feed of exactly the limit, which passes,
    // from a longer one.
    const QByteArray body = reply->read(kUpdateFeedByteLimit + 1);
    if (body.size() > kUpdateFeedByteLimit)
        return fail(tr("The update feed is too large."));
    const std::optional<std::vector<SignedUpdateItem>> items = parseUpdateFeed(body, m_setup.architecture);
    if (!items)
        return fail(tr("The update feed could not be read."));
    // Reached only with a feed that could be parsed, so a failed check doesn't count as the last
    // one.
    setLastUpdateCheckDate(m_clock.now());

    // Built in the order of `items`, so that the index the delegate returns fits both lists.
    std::vector<UpdateFeedItem> offered;
    offered.reserve(items->size());
    for (const SignedUpdateItem& item : *items)
        offered.push_back(item.item);
    const std::optional<std::size_t> best = delegate() ? delegate()->bestValidUpdate(offered) : std::nullopt;
    // The delegate's choice is not taken as it is: the index must be in range and the build newer
    // than the running one. Without a delegate nothing is offered.
    if (!best || *best >= items->size()
        || compareVersions((*items)[*best].item.buildVersion, m_setup.runningBuild) <= 0) {
        if (origin == Origin::user)
            m_prompt.showUpToDate();
        return;
    }
    offer(origin, (*items)[*best]);
}

void FeedUpdater::offer(Origin origin, const SignedUpdateItem& item)
{
    const QString build = item.item.buildVersion;
    // An automatic check tells about one build once per run.
    if (origin == Origin::automatic && m_announcedBuild == build)
        return;
    // An update that can't be installed from here is still announced, with an empty action.
    if (!canInstall()) {
        m_announcedBuild = build;
        m_prompt.showAvailable(item.item.displayVersion, {});
        return;
    }
    if (origin == Origin::automatic && automaticallyDownloadsUpdates()) {
        // A build that is already unpacked is not fetched again; it waits for installOnQuit().
        if (m_readyBuild != build)
            download(item, false);
        return;
    }
    m_announcedBuild = build;
    // The answer can come much later, so the item is captured by value, and the updater's
    // existence and m_busy are checked again when it does.
    m_prompt.showAvailable(item.item.displayVersion, [this, guarded = QPointer<FeedUpdater>(this), item] {
        if (!guarded || m_busy)
            return;
        if (m_readyBuild == item.item.buildVersion)
            requestRelaunch();
        else
            download(item, true);
    });
}

void FeedUpdater::download(const SignedUpdateItem& item, bool relaunchAfter)
{
    // Set before the first test, since each failure below leaves through abortDownload(), which
    // clears it.
    setBusy(true);
    m_downloading = item;
    m_downloadError.reset();
    m_received = 0;
    m_hash = std::make_unique<Sha256>();
    if (!isAllowedUpdateURL(item.url))
        return abortDownload(tr("The update's address is not a secure web address."));
    if (m_setup.downloadFolderPath.isEmpty())
        return abortDownload(tr("There is no folder to download the update to."));
    QDir().mkpath(m_setup.downloadFolderPath);
    m_file.setFileName(m_setup.downloadFolderPath + QStringLiteral("/korvel-") + item.item.buildVersion
                       + QStringLiteral(".download"));
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return abortDownload(tr("The update could not be saved: %1").arg(m_file.errorString()));

    m_reply = get(item.url);
    // Bounds what the reply buffers, so the network side waits while the disk is slower.
    m_reply->setReadBufferSize(kReadChunk);
    connect(m_reply, &QNetworkReply::readyRead, this, &FeedUpdater::drainDownload);
    connect(m_reply, &QNetworkReply::finished, this, [this, relaunchAfter] {
        m_reply->deleteLater();
        downloadFinished(relaunchAfter);
    });
}

void FeedUpdater::drainDownload()
{
    while (m_reply && !m_downloadError && m_reply->bytesAvailable() > 0) {
        const QByteArray chunk = m_reply->read(kReadChunk);
        // Tested before writing, so the file never grows past the announced length. With a length
        // of 100000 and 65536 bytes received, a chunk of 34464 passes and one of 34465 ends the
        // download.
        if (m_received + chunk.size() > m_downloading->length) {
            m_downloadError = tr("The update is larger than announced.");
            // The error is stored before abort(), because that emits finished() and so runs
            // downloadFinished(), which reads it. The stored error also stops the nested
            // drainDownload() from reading on.
            m_reply->abort();
            return;
        }
        if (m_file.write(chunk) != chunk.size()) {
            m_downloadError = tr("The update could not be saved: %1").arg(m_file.errorString());
            m_reply->abort();
            return;
        }
        // Hashed as it arrives, so the checksum needs no second pass over the file.
        m_hash->add(chunk);
        m_received += chunk.size();
    }
}

void FeedUpdater::downloadFinished(bool relaunchAfter)
{
    // Data can still be buffered when finished() arrives; without this the end of the file could
    // be lost.
    drainDownload();
    if (m_downloadError)
        return abortDownload(*m_downloadError);
    if (m_reply->error() != QNetworkReply::NoError)
        return abortDownload(tr("The update could not be downloaded: %1").arg(m_reply->errorString()));
    // Closing flushes the file, which the signature check and unpack() open by name.
    m_file.close();
    const SignedUpdateItem& item = *m_downloading;
    // Length, checksum and signature all have to match before unpack() touches the contents.
    if (m_received != item.length)
        return abortDownload(tr("The update is shorter than announced."));
    if (m_hash->finish() != item.sha256)
        return abortDownload(tr("The update's checksum does not match."));
    if (!verifyFileEd25519(m_setup.publicKey, m_file.fileName(), item.signature))
        return abortDownload(tr("The update's signature is not valid."));
    if (const std::optional<QString> error = m_setup.layout.unpack(m_file.fileName(), item.item.buildVersion))
        return abortDownload(*error);
    m_file.remove();
    m_readyBuild = item.item.buildVersion;
    // Any earlier activation was of another release, so installOnQuit() has work to do again.
    m_installed = false;
    // `item` refers into m_downloading and must not be used after this.
    m_downloading.reset();
    setBusy(false);
    if (relaunchAfter)
        requestRelaunch();
}

void FeedUpdater::abortDownload(const QString& sentence)
{
    if (m_reply) {
        // Disconnected first, or abort() would emit finished() and run downloadFinished() again
        // for a download already given up.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
    m_file.close();
    m_file.remove();
    m_downloading.reset();
    setBusy(false);
    m_prompt.showFailure(sentence);
    if (delegate())
        delegate()->updateAborted(sentence);
}

void FeedUpdater::requestRelaunch()
{
    // One watcher per run: it waits for this process to end, even after a refused quit.
    if (m_relaunched)
        return;
    // Copied, so a postponed installation activates the build it was asked for even if
    // m_readyBuild changes meanwhile.
    const QString build = m_readyBuild;
    // The delegate may keep `install` and call it later or more than once; this shared flag lets
    // only the first call act.
    auto done = std::make_shared<bool>(false);
    std::function<void()> install = [this, guarded = QPointer<FeedUpdater>(this), build, done] {
        if (!guarded || *done)
            return;
        *done = true;
        // On failure m_relaunched stays false, so a later request can try again.
        if (!m_setup.layout.activate(build)) {
            const QString sentence = tr("The update could not be installed.");
            m_prompt.showFailure(sentence);
            if (delegate())
                delegate()->updateAborted(sentence);
            return;
        }
        m_installed = true;
        m_relaunched = true;
        if (m_setup.relaunch)
            m_setup.relaunch(m_setup.layout.stableLauncherPath());
    };
    // A delegate that returns true takes over calling `install`; otherwise it runs at once.
    if (!delegate() || !delegate()->shouldPostponeRelaunch(install))
        install();
}

QString noUpdateFeedSentence()
{
    return QCoreApplication::translate("Updater", "This copy of Korvel has no update feed.");
}

} // namespace korvel

#include "moc_FeedUpdater.cpp"
