/*
 * Gives the updater's tests real bytes from end to end: libarchive packs a release in memory,
 * signedEntry() hashes and signs it with OpenSSL, feedJson() turns the entries into a feed, and
 * StaticFileServer hands out both from a loopback port. InstalledCopy puts a running release on
 * disk and produces the setup that joins the updater to that feed, key and folder. The server
 * works through Qt signals, so it answers only while its thread's event loop runs.
 */
#include "tests/Platform/Updater/UpdateFixtures.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>

#include <archive.h>
#include <archive_entry.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <stdexcept>

#include <sys/sysmacros.h>

namespace korvel::test {

StaticFileServer::StaticFileServer()
{
    // Port 0 lets the system choose a free port, so test runs side by side do not collide; url()
    // reads the chosen port back.
    if (!m_server.listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("the test server could not listen");
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections, so the queue is drained each time.
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QUrl StaticFileServer::url(const QString& path) const
{
    // Nothing is put between port and path, so the path must begin with a slash, and it has to
    // equal the one given to serve().
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
}

void StaticFileServer::answer(QTcpSocket* socket)
{
    // readyRead can come several times for one request. Until the first line is complete there is
    // nothing to answer, and header bytes that arrive after the answer must not log or answer the
    // request again.
    if (!socket->canReadLine() || socket->property("answered").toBool())
        return;
    socket->setProperty("answered", true);
    // "GET /feed.json HTTP/1.1" splits into three parts, the path being the second. A line without
    // a space gives an empty path.
    const QList<QByteArray> request = socket->readLine().split(' ');
    const QString path = request.size() > 1 ? QString::fromLatin1(request[1]) : QString();
    // Logged before the lookup, so requests that end in a 404 are recorded as well.
    m_requests.append(path);
    const auto found = m_files.constFind(path);
    QByteArray response;
    if (found == m_files.cend()) {
        response = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    } else {
        // Only the header follows the announced length; the whole body is written either way.
        const qint64 length = found->announcedLength.value_or(found->body.size());
        response = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: "
                   + QByteArray::number(length) + "\r\nConnection: close\r\n\r\n" + found->body;
    }
    socket->write(response);
    // Closing waits until the pending bytes are written, and the disconnected signal then deletes
    // the socket.
    socket->disconnectFromHost();
}

Ed25519KeyPair::Ed25519KeyPair() : m_key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519")) {}

// The same seed gives the same key pair, and Ed25519 signatures are deterministic, so signatures
// made from a fixed seed can be repeated.
Ed25519KeyPair::Ed25519KeyPair(const QByteArray& seed)
    : m_key(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr,
                                         reinterpret_cast<const unsigned char*>(seed.constData()),
                                         std::size_t(seed.size())))
{
}

Ed25519KeyPair::~Ed25519KeyPair()
{
    // The key is owned here and freed once, which is why the class cannot be copied.
    EVP_PKEY_free(m_key);
}

QByteArray Ed25519KeyPair::publicKey() const
{
    QByteArray key(32, Qt::Uninitialized);
    // Goes in as the buffer's capacity and comes back as the number of bytes written.
    std::size_t length = 32;
    EVP_PKEY_get_raw_public_key(m_key, reinterpret_cast<unsigned char*>(key.data()), &length);
    return key;
}

QByteArray Ed25519KeyPair::publicKeyPem() const
{
    BIO* out = BIO_new(BIO_s_mem());
    PEM_write_bio_PUBKEY(out, m_key);
    char* data = nullptr;
    const long length = BIO_get_mem_data(out, &data);
    // The pointer leads into the BIO's own memory, so the bytes are copied before the BIO is
    // freed.
    QByteArray pem(data, length);
    BIO_free(out);
    return pem;
}

QByteArray Ed25519KeyPair::sign(const QByteArray& message) const
{
    QByteArray signature(64, Qt::Uninitialized);
    std::size_t length = 64;
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    // No digest is named because Ed25519 does its own hashing; it also takes the message in a
    // single call instead of piece by piece.
    EVP_DigestSignInit(context, nullptr, nullptr, nullptr, m_key);
    EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &length,
                   reinterpret_cast<const unsigned char*>(message.constData()), std::size_t(message.size()));
    EVP_MD_CTX_free(context);
    return signature;
}

QByteArray readFileOrEmpty(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray makeTarArchive(const std::vector<TarEntry>& entries)
{
    // libarchive writes into this fixed 16 MiB block and cannot grow it, so the compressed archive
    // has to fit.
    QByteArray out(16 << 20, '\0');
    std::size_t used = 0;
    archive* writer = archive_write_new();
    // Format and filter must be chosen before the archive is opened for writing.
    archive_write_set_format_pax_restricted(writer);
    archive_write_add_filter_gzip(writer);
    archive_write_open_memory(writer, out.data(), std::size_t(out.size()), &used);
    for (const TarEntry& item : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, item.path.toUtf8().constData());
        archive_entry_set_perm(entry, mode_t(item.mode));
        switch (item.kind) {
        case TarEntry::Kind::file:
            archive_entry_set_filetype(entry, AE_IFREG);
            // The tar header carries the size ahead of the data, so it must be known here and
            // match the bytes written below.
            archive_entry_set_size(entry, item.content.size());
            break;
        case TarEntry::Kind::folder: archive_entry_set_filetype(entry, AE_IFDIR); break;
        case TarEntry::Kind::symlink:
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_symlink(entry, item.linkTarget.toUtf8().constData());
            break;
        case TarEntry::Kind::hardlink:
            // A hard link is a regular entry that names another one; it carries no size or data of
            // its own.
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_hardlink(entry, item.linkTarget.toUtf8().constData());
            break;
        case TarEntry::Kind::characterDevice:
            // This only describes a device inside the archive. None is created, so the tests need
            // no special rights.
            archive_entry_set_filetype(entry, AE_IFCHR);
            archive_entry_set_rdev(entry, makedev(1, 3));
            break;
        case TarEntry::Kind::fifo: archive_entry_set_filetype(entry, AE_IFIFO); break;
        }
        archive_write_header(writer, entry);
        if (item.kind == TarEntry::Kind::file)
            archive_write_data(writer, item.content.constData(), std::size_t(item.content.size()));
        archive_entry_free(entry);
    }
    archive_write_close(writer);
    archive_write_free(writer);
    // Closing flushes the last compressed bytes, so the final size is known only after it. Cutting
    // earlier would lose the end of the archive.
    out.truncate(qsizetype(used));
    return out;
}

std::vector<TarEntry> sampleReleaseEntries(const QByteArray& programBytes)
{
    using Kind = TarEntry::Kind;
    // "./lib/" and "./share/korvel/" have no entries of their own, so unpacking must create them.
    // The link climbs two levels from share/korvel to the release's root and so stays inside it.
    return {
        TarEntry::folder(QStringLiteral("./")),
        TarEntry::folder(QStringLiteral("./bin/")),
        TarEntry::file(QStringLiteral("./bin/korvel"), programBytes, 0755),
        TarEntry::folder(QStringLiteral("./lib/korvel/")),
        TarEntry::file(QStringLiteral("./lib/korvel/libKorvelMedia.so"), QByteArray(70000, 'm')),
        TarEntry::link(QStringLiteral("./share/korvel/media.so"), Kind::symlink,
                       QStringLiteral("../../lib/korvel/libKorvelMedia.so")),
    };
}

FeedEntry signedEntry(const QString& displayVersion, const QString& buildVersion, const QString& architecture,
                      const QUrl& url, const QByteArray& archive, const Ed25519KeyPair& key)
{
    // Length, hash and signature are all taken over the compressed bytes as served, so a body
    // changed afterwards no longer fits its entry.
    return {displayVersion, buildVersion, architecture, url, archive.size(),
            QCryptographicHash::hash(archive, QCryptographicHash::Sha256), key.sign(archive)};
}

QByteArray feedJson(const std::vector<FeedEntry>& entries)
{
    // JSON cannot hold raw bytes, so the hash travels as hex and the signature as base64.
    QJsonArray items;
    for (const FeedEntry& entry : entries)
        items.append(QJsonObject{{QStringLiteral("displayVersion"), entry.displayVersion},
                                 {QStringLiteral("buildVersion"), entry.buildVersion},
                                 {QStringLiteral("architecture"), entry.architecture},
                                 {QStringLiteral("url"), entry.url.toString()},
                                 {QStringLiteral("length"), entry.length},
                                 {QStringLiteral("sha256"), QString::fromLatin1(entry.sha256.toHex())},
                                 {QStringLiteral("signature"), QString::fromLatin1(entry.signature.toBase64())}});
    return QJsonDocument(QJsonObject{{QStringLiteral("items"), items}}).toJson();
}

// m_folder is declared before m_layout, so the temporary folder exists when the layout's path is
// taken from it.
InstalledCopy::InstalledCopy() : m_layout(m_folder.filePath(QStringLiteral("korvel-app")))
{
    QDir().mkpath(QFileInfo(runningProgram()).absolutePath());
    QFile program(runningProgram());
    if (!program.open(QIODevice::WriteOnly) || program.write("#!/bin/sh\necho korvel 57\n") < 0
        || !program.setPermissions(program.permissions() | QFileDevice::ExeOwner) || !m_layout.activate("57"))
        throw std::runtime_error("the installed copy could not be made");
}

QString InstalledCopy::runningProgram() const
{
    return m_layout.releasePath(QStringLiteral("57")) + QStringLiteral("/bin/korvel");
}

QString InstalledCopy::downloadFolder() const
{
    return m_folder.filePath(QStringLiteral("cache/korvel/updates"));
}

QStringList InstalledCopy::releases() const
{
    // Hidden and System bring in dot names and broken links, so leftovers of a failed install
    // cannot escape the listing.
    return QDir(m_layout.releasesPath())
        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

FeedUpdaterSetup InstalledCopy::setup(const QUrl& feed, const QByteArray& key, QStringList& relaunches) const
{
    FeedUpdaterSetup setup;
    setup.builtInFeedURL = feed;
    setup.publicKey = key;
    setup.runningBuild = QStringLiteral("57");
    setup.executablePath = runningProgram();
    setup.layout = m_layout;
    setup.downloadFolderPath = downloadFolder();
    setup.architecture = QStringLiteral("x86_64");
    // Records the path instead of starting a program. The list is held by reference and must
    // outlive any updater that uses this setup.
    setup.relaunch = [&relaunches](const QString& launchPath) { relaunches.append(launchPath); };
    setup.requestTimeout = std::chrono::seconds(10);
    // An hour keeps the automatic first check out of tests that start their own; a test about that
    // check sets the delay to zero.
    setup.firstCheckDelay = std::chrono::hours(1);
    return setup;
}

} // namespace korvel::test
