#pragma once
// What the updater's tests serve and sign: a static-file HTTP server on 127.0.0.1, an Ed25519
// key pair, tar archives with chosen entries and signed feeds; and what they install into: a
// release layout in a temporary folder with release 57 current, and a prompt that records.

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUrl>

#include "Platform/Updater/FeedUpdater.h"
#include "Platform/Updater/UpdatePrompt.h"

#include <optional>
#include <vector>

struct evp_pkey_st;

namespace korvel::test {

// Serves fixed bodies by path over HTTP/1.1, one request per connection, and logs the paths
// asked for. A body may announce a length other than its own.
class StaticFileServer : public QObject {
public:
    StaticFileServer();

    struct File {
        QByteArray body;
        std::optional<qint64> announcedLength; // the Content-Length sent; the body's own when none
    };
    void serve(const QString& path, File file) { m_files.insert(path, std::move(file)); }
    QUrl url(const QString& path) const;
    const QStringList& requests() const { return m_requests; }

private:
    void answer(class QTcpSocket* socket);

    QTcpServer m_server;
    QHash<QString, File> m_files;
    QStringList m_requests;
};

class Ed25519KeyPair {
public:
    Ed25519KeyPair();
    // From a 32-byte private seed.
    explicit Ed25519KeyPair(const QByteArray& seed);
    ~Ed25519KeyPair();
    Ed25519KeyPair(const Ed25519KeyPair&) = delete;
    Ed25519KeyPair& operator=(const Ed25519KeyPair&) = delete;

    QByteArray publicKey() const;  // 32 raw bytes
    QByteArray publicKeyPem() const;
    QByteArray sign(const QByteArray& message) const; // 64 raw bytes

private:
    evp_pkey_st* m_key = nullptr;
};

struct TarEntry {
    enum class Kind { file, folder, symlink, hardlink, characterDevice, fifo };
    QString path;
    Kind kind = Kind::file;
    QByteArray content;  // a file's bytes
    QString linkTarget;  // a link's target
    int mode = 0644;

    static TarEntry file(const QString& path, const QByteArray& content, int mode = 0644)
    {
        return {path, Kind::file, content, {}, mode};
    }
    static TarEntry folder(const QString& path) { return {path, Kind::folder, {}, {}, 0755}; }
    static TarEntry link(const QString& path, Kind kind, const QString& target) { return {path, kind, {}, target, 0777}; }
    static TarEntry special(const QString& path, Kind kind) { return {path, kind, {}, {}, 0644}; }
};

// The bytes of the file at `path`; empty when it cannot be read.
QByteArray readFileOrEmpty(const QString& path);

// A gzip-compressed tar archive of `entries`.
QByteArray makeTarArchive(const std::vector<TarEntry>& entries);
// The entries of a small release: its program, a library and a link between them.
std::vector<TarEntry> sampleReleaseEntries(const QByteArray& programBytes);

struct FeedEntry {
    QString displayVersion;
    QString buildVersion;
    QString architecture;
    QUrl url;
    qint64 length = 0;
    QByteArray sha256;    // raw
    QByteArray signature; // raw
};
// The entry that announces `archive` at `url`, signed with `key`.
FeedEntry signedEntry(const QString& displayVersion, const QString& buildVersion, const QString& architecture,
                      const QUrl& url, const QByteArray& archive, const Ed25519KeyPair& key);
QByteArray feedJson(const std::vector<FeedEntry>& entries);

class RecordingPrompt final : public UpdatePrompt {
public:
    void showUpToDate() override { ++upToDate; }
    void showAvailable(const QString& displayVersion, std::function<void()> installNow) override
    {
        available.append(displayVersion);
        install = std::move(installNow);
    }
    void showFailure(const QString& sentence) override { failures.append(sentence); }

    int upToDate = 0;
    QStringList available;
    std::function<void()> install; // the last offer's
    QStringList failures;
};

// A per-user install in a temporary folder: release 57 unpacked and current.
class InstalledCopy {
public:
    InstalledCopy();
    const ReleaseLayout& layout() const { return m_layout; }
    QString runningProgram() const; // release 57's program
    QString downloadFolder() const;
    // The folders under releases/, sorted.
    QStringList releases() const;
    // The setup of an updater running release 57 that trusts `key`, with its feed at `feed`.
    FeedUpdaterSetup setup(const QUrl& feed, const QByteArray& key, QStringList& relaunches) const;

private:
    QTemporaryDir m_folder;
    ReleaseLayout m_layout;
};

} // namespace korvel::test
