/*
 * Covers the way from a speaker model on disk to numbered speaker spans, and the download that
 * puts the model there. Scripted engines supply fixed segments, so filtering, numbering and
 * progress can be checked without real audio. Install tests use a fixture whose loopback server
 * serves generated model files; they script replies, run install(), then compare progress reports,
 * requests and folder contents. Several tests rely on the fixed order of the 21 file names to know
 * how many files finish before a failure.
 */
#include "Core/KorvelError.h"
#include "Meetings/Analysis/DspDiarizationEngine.h"
#include "Meetings/Analysis/MeetingSpeakerDiarizer.h"
#include "tests/Meetings/Analysis/SpeakerModelFiles.h"
#include "tests/support/LoopbackModelServer.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>
#include <limits>
#include <thread>

using namespace korvel;
using test::GeneratedSpeakerModel;
using test::LoopbackModelServer;
using Error = MeetingSpeakerDiarizerError;

namespace {

constexpr float kNaNSample = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// An engine that gives fixed segments and records the maximum it was given.
class ScriptedEngine : public DiarizationEngine {
public:
    std::vector<DiarizationSegment> segments;
    std::vector<std::pair<std::int64_t, std::int64_t>> reports;
    // A pointer, because the engine is handed over as a unique_ptr and is out of the test's reach
    // afterwards. The target must outlive the engine; null means nothing is recorded.
    std::optional<int>* givenMaximum = nullptr;

    // The audio path is ignored, so tests may name files that do not exist.
    std::vector<DiarizationSegment> process(const QString&, std::optional<int> maxSpeakers, const Progress& progress,
                                            const CancellationToken&) override
    {
        if (givenMaximum)
            *givenMaximum = maxSpeakers;
        for (const auto& [done, total] : reports)
            progress(done, total);
        return segments;
    }
};

// Returns the code of a Failure<Error>, or nullopt when work finishes. Other exceptions pass
// through and fail the test instead of being taken for a diarizer error.
template <typename F>
std::optional<Error> diarizerErrorOf(F work)
{
    try {
        work();
    } catch (const Failure<Error>& failure) {
        return failure.code();
    }
    return std::nullopt;
}

// Four bundles of five files plus parameters.json make 21. Tests index into this order: 2 is the
// metadata.json of Embedding, 9 the weight.bin of FBank, and the last is parameters.json.
QStringList twentyOneNames()
{
    QStringList names;
    for (const char* bundle : {"Embedding", "FBank", "PldaRho", "Segmentation"})
        for (const char* file : {"analytics/coremldata.bin", "coremldata.bin", "metadata.json", "model.mil",
                                 "weights/weight.bin"})
            names.append(QStringLiteral("%1.bundle/%2").arg(QLatin1String(bundle), QLatin1String(file)));
    names.append(QStringLiteral("parameters.json"));
    return names;
}

// The diarizer is built from model, folder and the server's port, so it has to be declared after
// all three.
struct InstallFixture {
    QTemporaryDir root;
    GeneratedSpeakerModel model = GeneratedSpeakerModel::make(twentyOneNames(), [](const QString&) {
        auto engine = std::make_unique<ScriptedEngine>();
        // Three seconds of speech is above the two-second minimum per voice, so process() gives
        // exactly one span.
        engine->segments = {{QStringLiteral("A"), 0.0f, 3.0f}};
        return engine;
    });
    LoopbackModelServer server;
    QString folder = root.filePath(QStringLiteral("MeetingModels/test-0123abcd"));
    // The base address ends at /models; the diarizer adds the 0123abcd part itself, which is why
    // pathOf() includes it.
    MeetingSpeakerDiarizer diarizer{model.kind, folder,
                                    QUrl(QStringLiteral("http://127.0.0.1:%1/models").arg(server.port()))};
    std::vector<double> reports;

    QByteArray pathOf(const QString& name) const { return "/models/0123abcd/" + name.toUtf8(); }
    // Gives every model file a good reply. Tests call this first and then script a single path
    // again to override its reply.
    void serveAll()
    {
        for (const auto& [name, bytes] : model.contents)
            server.script(pathOf(name), {test::served(bytes, 200)});
    }
    // Fractions are appended, so a test that installs twice clears reports in between.
    void install(const CancellationToken& token = {})
    {
        diarizer.install([this](double fraction) { reports.push_back(fraction); }, token);
    }
    // Entries in the models' parent folder other than the model folder itself.
    QStringList strays() const
    {
        // Gives an empty list when the parent folder does not exist, so the check also works after
        // an install that created nothing.
        QStringList entries = QDir(QFileInfo(folder).absolutePath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        entries.removeAll(QFileInfo(folder).fileName());
        return entries;
    }
    QByteArray contentOf(const QString& name) const
    {
        QFile file(QDir(folder).filePath(name));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }
};

} // namespace

// Pins the order of the steps: unusable segments go first, the rest are sorted by start with ties
// left in place, voices under 2.0 s in total are dropped, and only then are speakers numbered.
TEST(MeetingSpeakerDiarizer, SegmentsBecomeSpans)
{
    using Segments = std::vector<DiarizationSegment>;
    using Spans = QList<MeetingSpeakerSpan>;
    const auto seg = [](const char* label, float start, float end) {
        return DiarizationSegment{QString::fromLatin1(label), start, end};
    };
    const auto span = [](int speaker, double start, double end) {
        return MeetingSpeakerSpan{QStringLiteral("speaker-%1").arg(speaker), start, end};
    };
    // In the last case S0 has 1 + 0.5 = 1.5 s and is dropped, so S1, starting at 2, becomes
    // speaker-1 and S2, starting at 10, becomes speaker-2. In the second case only 10 to 11.5 is
    // usable, and 1.5 s is too little.
    const struct {
        const char* name;
        Segments segments;
        Spans spans;
    } cases[] = {
        {"nothing", {}, {}},
        {"NaN, infinite, empty and reversed segments are dropped before totals",
         {seg("A", kNaNSample, 5), seg("A", 0, kInfinity), seg("A", -kInfinity, 1), seg("A", 4, 4), seg("A", 9, 3),
          seg("A", 10, 11.5f)},
         {}},
        {"equal starts keep the engine's order",
         {seg("B", 5, 8), seg("A", 5, 7), seg("C", 5, 9)},
         {span(1, 5, 8), span(2, 5, 7), span(3, 5, 9)}},
        {"1.9 s in total is dropped, 2.0 s stays",
         {seg("short", 0, 1), seg("short", 2, 2.9f), seg("enough", 3, 4), seg("enough", 5, 6)},
         {span(1, 3, 4), span(1, 5, 6)}},
        {"numbered by first appearance after sorting, no gap after a dropped voice",
         {seg("S2", 10, 14), seg("S0", 0, 1), seg("S1", 2, 6), seg("S0", 20, 20.5f)},
         {span(1, 2, 6), span(2, 10, 14)}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MeetingSpeakerDiarizer::spansFromSegments(c.segments), c.spans) << c.name;
}

TEST(MeetingSpeakerDiarizer, EngineProgressAndMaximumSpeakers)
{
    // The engine's share is done / total scaled to 0.95, so 5 of 10 gives 0.475. Overshoot such as
    // 12 of 10 is capped at 0.95, and a zero total gives 0 or 0.95 without dividing.
    const struct {
        std::int64_t done, total;
        double fraction;
    } progress[] = {{0, 0, 0}, {1, 0, 0.95}, {0, 1, 0}, {1, 1, 0.95}, {5, 10, 0.475}, {12, 10, 0.95}};
    for (const auto& c : progress)
        EXPECT_DOUBLE_EQ(MeetingSpeakerDiarizer::engineFraction(c.done, c.total), c.fraction)
            << c.done << "/" << c.total;

    QTemporaryDir dir;
    // 42 is a value no case expects, so an engine that was never given a maximum would show up in
    // the first round.
    std::optional<int> given = 42;
    SpeakerEngineKind kind{QStringLiteral("scripted"), QStringLiteral("1"), {}, [&given](const QString&) {
                               auto engine = std::make_unique<ScriptedEngine>();
                               engine->givenMaximum = &given;
                               engine->reports = {{0, 0}, {1, 1}, {3, 2}};
                               engine->segments = {{QStringLiteral("x"), 1, 4}};
                               return engine;
                           }};
    MeetingSpeakerDiarizer diarizer(kind, dir.path());
    // Zero and negative maxima reach the engine as no maximum at all.
    const std::pair<std::optional<int>, std::optional<int>> maxima[] = {
        {std::nullopt, std::nullopt}, {0, std::nullopt}, {-1, std::nullopt}, {3, 3}};
    for (const auto& [maximum, expected] : maxima) {
        std::vector<double> reports;
        const auto spans = diarizer.process(dir.filePath(QStringLiteral("any.caf")), maximum,
                                            [&](double fraction) { reports.push_back(fraction); });
        EXPECT_EQ(given, expected);
        // The reports {0,0}, {1,1} and {3,2} become 0, 0.95 and a capped 0.95; the closing 1.0
        // comes from the diarizer, not the engine.
        EXPECT_EQ(reports, (std::vector<double>{0, 0.95, 0.95, 1.0}));
        EXPECT_EQ(spans, (QList<MeetingSpeakerSpan>{{QStringLiteral("speaker-1"), 1, 4}}));
    }
}

TEST(MeetingSpeakerDiarizer, ErrorSentences)
{
    EXPECT_EQ(Failure<Error>(Error::modelsMissing).message(),
              QStringLiteral("Download the speaker model to distinguish voices in this meeting."));
    EXPECT_EQ(Failure<Error>(Error::invalidDownload).message(),
              QStringLiteral("The speaker model could not be verified. Please download it again."));
}

TEST(MeetingSpeakerDiarizer, SignalEngineNeedsNoFilesAndNoRequest)
{
    QTemporaryDir dir;
    // No download address is passed, and install() must still succeed because this engine has no
    // files to fetch.
    MeetingSpeakerDiarizer diarizer(DspDiarizationEngine::kind(), dir.filePath(QStringLiteral("models")));
    EXPECT_TRUE(diarizer.isInstalled());
    std::vector<double> reports;
    diarizer.install([&](double fraction) { reports.push_back(fraction); });
    EXPECT_EQ(reports, std::vector<double>{1.0});
    // Installing must not leave an empty model folder behind.
    EXPECT_FALSE(QFileInfo::exists(diarizer.directory()));
    EXPECT_TRUE(MeetingSpeakerDiarizer::defaultDirectory(DspDiarizationEngine::kind())
                    .endsWith(QStringLiteral("/Korvel/MeetingModels/dsp-1")));
}

TEST(MeetingSpeakerDiarizer, FullDownloadReportsOncePerFileAndEndsAtOne)
{
    InstallFixture f;
    EXPECT_FALSE(f.diarizer.isInstalled());
    EXPECT_EQ(diarizerErrorOf([&] { f.diarizer.process(f.root.filePath(QStringLiteral("x.caf")), {}, [](double) {}); }),
              Error::modelsMissing);
    f.serveAll();
    f.install();
    EXPECT_TRUE(f.diarizer.isInstalled());
    // Asserted rather than expected, because the loop below indexes 21 entries.
    ASSERT_EQ(f.reports.size(), 21u);
    std::int64_t total = 0, done = 0;
    for (const auto& file : f.model.kind.files)
        total += file.size;
    for (size_t i = 0; i < 21; ++i) {
        // Progress is weighted by bytes, not by file count: files of 10 and 30 bytes would report
        // 0.25 and then 1.0.
        done += f.model.kind.files[i].size;
        EXPECT_DOUBLE_EQ(f.reports[i], double(done) / double(total));
    }
    EXPECT_EQ(f.reports.back(), 1.0);
    EXPECT_EQ(f.server.requests().size(), 21);
    // Files are requested in the order the kind lists them.
    EXPECT_EQ(f.server.requests().first().path, "/models/0123abcd/Embedding.bundle/analytics/coremldata.bin");
    EXPECT_TRUE(f.strays().isEmpty());
    EXPECT_EQ(f.diarizer.process(f.root.filePath(QStringLiteral("x.caf")), {}, [](double) {}).size(), 1);

    // Verified already: 1.0 once and no request.
    f.reports.clear();
    f.install();
    EXPECT_EQ(f.reports, std::vector<double>{1.0});
    EXPECT_EQ(f.server.requests().size(), 21);
}

TEST(MeetingSpeakerDiarizer, FailedDownloadsLeaveTheOldFolderAndNoTemporaryOne)
{
    // Nine files, indexes 0 to 8, come before this one, hence the nine reports expected from each
    // failing case.
    const QString middle = twentyOneNames()[9];
    const struct {
        const char* name;
        std::optional<LoopbackModelServer::Reply> reply; // absent: the server is not asked for it
        std::optional<Error> error;
    } cases[] = {
        {"status 404", test::served("missing", 404), Error::invalidDownload},
        {"status 500 with the right body", std::nullopt, Error::invalidDownload},
        {"short body", test::served("abc", 200), Error::invalidDownload},
    };
    for (const auto& c : cases) {
        InstallFixture f;
        // An earlier model with other contents stands in the target folder; a failed install must
        // leave it byte for byte as it was.
        const GeneratedSpeakerModel old = GeneratedSpeakerModel::make({QStringLiteral("old.bin")});
        old.writeTo(f.folder);
        f.serveAll();
        // A case without a reply serves the right bytes with status 500, which shows that the
        // status alone is enough to refuse a file.
        f.server.script(f.pathOf(middle), {c.reply ? *c.reply
                                                   : test::served(f.model.contents.at(middle), 500)});
        EXPECT_EQ(diarizerErrorOf([&] { f.install(); }), c.error) << c.name;
        EXPECT_EQ(f.reports.size(), 9u) << c.name;
        EXPECT_EQ(f.contentOf(QStringLiteral("old.bin")), old.contents.at(QStringLiteral("old.bin"))) << c.name;
        EXPECT_EQ(f.strays(), QStringList()) << c.name;
    }

    InstallFixture unreachable;
    MeetingSpeakerDiarizer refused(unreachable.model.kind, unreachable.folder,
                                   QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(LoopbackModelServer::unusedPort())));
    // Here not even the first request is answered, and still no temporary folder may remain.
    EXPECT_THROW(refused.install([](double) {}), KorvelError);
    EXPECT_EQ(unreachable.strays(), QStringList());

    // An empty address and one that is not HTTP are both turned down as having no download
    // address. The earlier fixture only lends its model and folder.
    for (const QString& base : {QString(), QStringLiteral("file:///tmp/models")}) {
        MeetingSpeakerDiarizer unset(unreachable.model.kind, unreachable.folder, QUrl(base));
        EXPECT_EQ(diarizerErrorOf([&] { unset.install([](double) {}); }), Error::noDownloadAddress) << base.toStdString();
    }
}

TEST(MeetingSpeakerDiarizer, FlippedByteFailsProcessingAndIsDownloadedAgain)
{
    InstallFixture f;
    f.model.writeTo(f.folder);
    const QString last = twentyOneNames().last();
    QByteArray damaged = f.model.contents.at(last);
    // Flipping the lowest bit of one byte keeps the file size, so only a check of the contents can
    // notice. The change is made on a copy; the good bytes stay in model.contents to be served
    // later.
    damaged[5] = char(damaged[5] ^ 0x01);
    {
        // The inner scope closes the file, so the damaged bytes are written out before the
        // diarizer reads them.
        QFile file(QDir(f.folder).filePath(last));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(damaged);
    }
    // isInstalled() does not notice the changed byte; process() does, and refuses to run.
    EXPECT_TRUE(f.diarizer.isInstalled());
    EXPECT_EQ(diarizerErrorOf([&] { f.diarizer.process(f.root.filePath(QStringLiteral("x.caf")), {}, [](double) {}); }),
              Error::invalidDownload);

    // A server that serves the flipped byte too is refused by digest.
    f.serveAll();
    f.server.script(f.pathOf(last), {test::served(damaged, 200)});
    EXPECT_EQ(diarizerErrorOf([&] { f.install(); }), Error::invalidDownload);
    // The refused download must not touch the installed folder, so the old damaged file is still
    // there.
    EXPECT_EQ(f.contentOf(last), damaged);

    f.server.script(f.pathOf(last), {test::served(f.model.contents.at(last), 200)});
    f.reports.clear();
    f.install();
    // All 21 files report again although only one was damaged.
    EXPECT_EQ(f.reports.size(), 21u);
    EXPECT_EQ(f.contentOf(last), f.model.contents.at(last));
    EXPECT_EQ(f.strays(), QStringList());
}

TEST(MeetingSpeakerDiarizer, CancellationDuringADownloadAndIsInstalledMeanwhile)
{
    InstallFixture f;
    f.serveAll();
    const QString third = twentyOneNames()[2];
    // The reply never completes, which holds the download at the third file until it is cancelled.
    f.server.script(f.pathOf(third), {LoopbackModelServer::Reply::stalled()});
    CancellationSource source;
    // Carries the exception to the test thread; one that escaped the thread function would end the
    // process.
    std::exception_ptr failure;
    std::thread download([&] {
        try {
            f.install(source.token());
        } catch (...) {
            failure = std::current_exception();
        }
    });
    // Waits until the third request has arrived. Cancelling earlier could stop the download before
    // two files were done and change the expected count.
    while (f.server.requests(f.pathOf(third)).isEmpty())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(f.diarizer.isInstalled()); // answers while the download waits
    source.cancel();
    // The thread writes failure and f.reports, so both may be read only after the join.
    download.join();
    EXPECT_TRUE(isCancellation(failure));
    // Only the two files before the stalled one were finished and reported.
    EXPECT_EQ(f.reports.size(), 2u);
    EXPECT_FALSE(QFileInfo::exists(f.folder));
    EXPECT_EQ(f.strays(), QStringList());
}
