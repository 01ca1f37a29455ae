// Verifying and unpacking a 100 MB release archive, and the memory a 100 MB download adds
// to the process (served by a Python static-file server on loopback, in its own process).

#include "Core/Clock.h"
#include "Core/UserDefaults.h"
#include "Platform/Updater/FeedUpdater.h"
#include "Platform/Updater/ReleaseLayout.h"
#include "Platform/Updater/UpdatePrompt.h"
#include "Platform/Updater/UpdateVerification.h"
#include "bench/BenchMain.h"
#include "bench/BenchResident.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <archive.h>
#include <archive_entry.h>
#include <openssl/evp.h>

#include <benchmark/benchmark.h>

namespace korvel {
namespace {

// Runs the event loop until `done` or `milliseconds` have passed.
template <typename Done>
bool waitFor(Done done, int milliseconds)
{
    // The condition is tested before each pass of up to 20 ms and once more on return, so a result
    // that arrives in the last pass still counts. With a condition that stays false this is a
    // plain pause that keeps events flowing.
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

struct Release {
    // Owns the directory that archivePath points into. The static in release() holds it until the
    // process exits, so the path stays valid for both benchmarks.
    QTemporaryDir folder;
    QString archivePath;
    QByteArray publicKey;
    QByteArray sha256;
    QByteArray signature;
};

// A gzip tar of incompressible files totalling about 100 MB, signed with a fresh key.
const Release& release()
{
    static Release made = [] {
        Release r;
        r.archivePath = r.folder.filePath(QStringLiteral("korvel-58.tar.gz"));
        archive* writer = archive_write_new();
        archive_write_set_format_pax_restricted(writer);
        archive_write_add_filter_gzip(writer);
        archive_write_open_filename(writer, QFile::encodeName(r.archivePath).constData());
        // 1 << 20 is 1,048,576 bytes, so 100 files make 104,857,600 bytes. The block is refilled
        // with random numbers for each file, 262,144 of 4 bytes each, which leaves gzip nothing to
        // shrink within a file or between files.
        QByteArray block(1 << 20, Qt::Uninitialized);
        for (int file = 0; file < 100; ++file) {
            QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
            archive_entry* entry = archive_entry_new();
            const QByteArray name = file == 0 ? QByteArray("bin/korvel") : "lib/korvel/part" + QByteArray::number(file);
            archive_entry_set_pathname(entry, name.constData());
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_perm(entry, 0755);
            // A tar header comes before its data and holds the size, so the size has to be set
            // before the header is written.
            archive_entry_set_size(entry, block.size());
            archive_write_header(writer, entry);
            archive_write_data(writer, block.constData(), std::size_t(block.size()));
            archive_entry_free(entry);
        }
        // Closing writes the end of the archive and flushes the gzip stream. The file must not be
        // read, hashed or signed before this.
        archive_write_close(writer);
        archive_write_free(writer);

        QFile file(r.archivePath);
        file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        // The key pair lives only in this function: the public half and the signature are kept,
        // and the private key is freed after signing.
        EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
        r.publicKey.resize(32);
        // Length is the buffer's size on the way in and the number of bytes written on the way
        // out, so it is set again before signing. A raw Ed25519 public key has 32 bytes, a
        // signature 64.
        std::size_t length = 32;
        EVP_PKEY_get_raw_public_key(key, reinterpret_cast<unsigned char*>(r.publicKey.data()), &length);
        r.signature.resize(64);
        length = 64;
        EVP_MD_CTX* context = EVP_MD_CTX_new();
        // No digest is named because Ed25519 does its own hashing. OpenSSL signs with it in one
        // call over the whole message, which is why the archive is read into memory in full.
        EVP_DigestSignInit(context, nullptr, nullptr, nullptr, key);
        EVP_DigestSign(context, reinterpret_cast<unsigned char*>(r.signature.data()), &length,
                       reinterpret_cast<const unsigned char*>(bytes.constData()), std::size_t(bytes.size()));
        EVP_MD_CTX_free(context);
        EVP_PKEY_free(key);
        Sha256 hash;
        hash.add(bytes);
        r.sha256 = hash.finish();
        return r;
    }();
    return made;
}

void BM_VerifyAndUnpack100MB(benchmark::State& state)
{
    const Release& r = release();
    for (auto _ : state) {
        // Creating the target folder is kept out of the time. Each iteration gets a new one, so
        // unpacking never meets the files of an earlier pass.
        state.PauseTiming();
        QTemporaryDir root;
        const ReleaseLayout layout(root.path());
        state.ResumeTiming();
        Sha256 hash;
        QFile file(r.archivePath);
        file.open(QIODevice::ReadOnly);
        // Hashing in pieces of 64 KiB keeps memory use independent of the archive's size. The loop
        // ends on 0 at the end of the file and on -1 on an error; a file cut short by an error
        // then fails the hash comparison.
        QByteArray chunk(1 << 16, Qt::Uninitialized);
        for (qint64 read; (read = file.read(chunk.data(), chunk.size())) > 0;)
            hash.add(QByteArrayView(chunk.constData(), read));
        // The checks run in order and stop at the first failure, so nothing is unpacked unless
        // both hash and signature match. The result of unpack is negated: a value that tests true
        // means it failed.
        const bool good = hash.finish() == r.sha256 && verifyFileEd25519(r.publicKey, r.archivePath, r.signature)
                          && !layout.unpack(r.archivePath, QStringLiteral("58"));
        if (!good)
            state.SkipWithError("the archive did not verify and unpack");
    }
    // Throughput is counted in bytes of the compressed archive, once per iteration, although the
    // file is read more than once.
    state.SetBytesProcessed(state.iterations() * QFileInfo(r.archivePath).size());
}
BENCHMARK(BM_VerifyAndUnpack100MB)->Unit(benchmark::kMillisecond)->Iterations(3);

// Stands in for the user interface: it keeps the install callback and the failure text, and the
// benchmark polls these two while it runs the event loop. An empty install means that no update
// has been offered yet.
class SilentPrompt final : public UpdatePrompt {
public:
    void showUpToDate() override {}
    // The parameter hides the member of the same name, hence this->.
    void showAvailable(const QString&, std::function<void()> install) override { this->install = std::move(install); }
    void showFailure(const QString& sentence) override { failure = sentence; }
    std::function<void()> install;
    QString failure;
};

// Accepts the first feed item, or none when the feed is empty, and lets a relaunch go ahead at
// once.
class FirstItem final : public UpdaterDelegate {
public:
    std::optional<std::size_t> bestValidUpdate(const std::vector<UpdateFeedItem>& items) override
    {
        return items.empty() ? std::nullopt : std::optional<std::size_t>(0);
    }
    bool shouldPostponeRelaunch(std::function<void()>) override { return false; }
    void updateAborted(const QString&) override {}
};

// The peak resident set the whole download, check and unpack adds, in megabytes.
void BM_Download100MBResidentGrowth(benchmark::State& state)
{
    // Builds the archive, if no earlier benchmark has, before anything here is measured.
    const Release& r = release();
    QTemporaryDir served;
    QFile::copy(r.archivePath, served.filePath(QStringLiteral("korvel-58.tar.gz")));
    QFile feed(served.filePath(QStringLiteral("feed.json")));
    QProcess server;
    server.setWorkingDirectory(served.path());
    server.start(QStringLiteral("python3"), {QStringLiteral("-m"), QStringLiteral("http.server"), QStringLiteral("--bind"),
                                             QStringLiteral("127.0.0.1"), QStringLiteral("18472")});
    server.waitForStarted();
    waitFor([] { return false; }, 800);
    const QString base = QStringLiteral("http://127.0.0.1:18472/");
    feed.open(QIODevice::WriteOnly);
    // The length, hash and signature are those of the archive being served: the hash in hex, the
    // signature in base64. Build 58 is one above the running build 57 set below.
    feed.write(QStringLiteral(R"({"items":[{"displayVersion":"1.3","buildVersion":"58","architecture":"x86_64","url":"%1korvel-58.tar.gz","length":%2,"sha256":"%3","signature":"%4"}]})")
                   .arg(base)
                   .arg(QFileInfo(r.archivePath).size())
                   .arg(QString::fromLatin1(r.sha256.toHex()), QString::fromLatin1(r.signature.toBase64()))
                   .toUtf8());
    feed.close();

    for (auto _ : state) {
        QTemporaryDir root;
        const ReleaseLayout layout(root.filePath(QStringLiteral("korvel-app")));
        // Lays out an installed build 57 with an empty file as its program, then activates it, so
        // the updater has a current release to start from.
        QDir().mkpath(layout.releasePath(QStringLiteral("57")) + QStringLiteral("/bin"));
        QFile program(layout.releasePath(QStringLiteral("57")) + QStringLiteral("/bin/korvel"));
        program.open(QIODevice::WriteOnly);
        program.close();
        layout.activate(QStringLiteral("57"));
        MemoryUserDefaults defaults;
        SilentPrompt prompt;
        FeedUpdaterSetup setup;
        setup.builtInFeedURL = QUrl(base + QStringLiteral("feed.json"));
        setup.publicKey = r.publicKey;
        setup.runningBuild = QStringLiteral("57");
        setup.executablePath = program.fileName();
        setup.layout = layout;
        setup.downloadFolderPath = root.filePath(QStringLiteral("cache"));
        setup.architecture = QStringLiteral("x86_64");
        // Does nothing, so the benchmark process is not replaced when the update asks for a
        // relaunch.
        setup.relaunch = [](const QString&) {};
        FeedUpdater updater(defaults, setup, prompt, SystemClock::shared());
        FirstItem delegate;
        updater.setDelegate(&delegate);
        updater.start();
        // The server may still be starting: ask again until it answers.
        for (int attempt = 0; attempt < 20 && !prompt.install; ++attempt) {
            // Cleared so that the wait below ends on this attempt's failure and not on the
            // previous one's.
            prompt.failure.clear();
            updater.checkForUpdates();
            waitFor([&] { return bool(prompt.install) || !prompt.failure.isEmpty(); }, 10000);
            if (!prompt.install)
                waitFor([] { return false; }, 500);
        }
        if (!prompt.install) {
            state.SkipWithError(qPrintable(QStringLiteral("no offer: ") + prompt.failure));
            // Leaves only the loop, so the server is still stopped below.
            break;
        }
        // Signing in release() can have held the whole archive in memory, and the kernel's peak
        // value would still include that. The reset has to come before the baseline is read and
        // the download starts.
        QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
        if (clearRefs.open(QIODevice::WriteOnly))
            clearRefs.write("5"); // resets the peak
        // Read after the offer arrived, so the cost of the updater itself and of fetching the feed
        // is in the baseline and not in the growth.
        const double before = bench::residentMegabytes(QCoreApplication::applicationPid());
        prompt.install();
        // The install goes on in the event loop; it is over when a build is ready or a failure was
        // reported, with two minutes as the limit.
        waitFor([&] { return !updater.readyBuild().isEmpty() || !prompt.failure.isEmpty(); }, 120000);
        QFile status(QStringLiteral("/proc/self/status"));
        status.open(QIODevice::ReadOnly);
        double peak = -1;
        // The kernel gives the peak in kB: "VmHWM: 204800 kB" becomes 200 MB.
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                peak = line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
        state.counters["peakGrowthMB"] = peak - before;
        if (!prompt.failure.isEmpty())
            state.SkipWithError(qPrintable(prompt.failure));
    }
    // The file server runs until it is stopped. Waiting for its end comes before the served folder
    // is removed at the end of the function.
    server.kill();
    server.waitForFinished();
}
// The counter is the result here; the time also includes the pauses and retries.
BENCHMARK(BM_Download100MBResidentGrowth)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace korvel

int main(int argc, char** argv)
{
    // An event loop is all these benchmarks need, so the application type is the one without a
    // GUI.
    return korvel::bench::runBenchmarks<QCoreApplication>(argc, argv);
}
