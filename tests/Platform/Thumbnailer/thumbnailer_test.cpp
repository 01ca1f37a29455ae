#include "Modules/FileTray/FileTrayThumbnailCache.h"
#include "Platform/Thumbnailer/FreedesktopThumbnailer.h"
#include "tests/Platform/Thumbnailer/FakeThumbnailerService.h"
#include "tests/support/TestSupport.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QElapsedTimer>
#include <QUrl>

#include <gtest/gtest.h>

using namespace korvel;
using namespace korvel::test;
using namespace std::chrono_literals;
using Behaviour = FakeThumbnailerService::Behaviour;

namespace {

constexpr auto kTimeLimit = 800ms;
// A limit no test run reaches: an answer that comes at all did not wait for it.
constexpr auto kUnreachedLimit = std::chrono::milliseconds(std::chrono::hours(1));

class ThumbnailerTest : public ::testing::Test {
protected:
    ThumbnailerTest() : file(home.path() + QStringLiteral("/report.odt")) { writeFile(file, "not a picture"); }

    struct Answer {
        bool arrived = false;
        std::optional<QImage> image;
        qint64 elapsedMs = 0;
    };
    // Asks for the file's thumbnail and waits for the answer (a hang bound: the limits that
    // matter are the thumbnailer's own).
    Answer ask(Thumbnailer& thumbnailer, int pixelSize = 72)
    {
        Answer answer;
        QElapsedTimer timer;
        timer.start();
        QObject context;
        thumbnailer.requestThumbnail(file, QStringLiteral("application/vnd.oasis.opendocument.text"), pixelSize,
                                     &context, [&](std::optional<QImage> image) {
                                         answer.arrived = true;
                                         answer.image = std::move(image);
                                     });
        EXPECT_TRUE(pumpUntil([&] { return answer.arrived; }, 60000));
        answer.elapsedMs = timer.elapsed();
        return answer;
    }

    TemporaryHome home;
    QString file;
};

} // namespace

TEST_F(ThumbnailerTest, AThumbnailMadeByTheServiceIsReadFromTheCache)
{
    FakeThumbnailerService service(Behaviour::Draw);
    ASSERT_TRUE(service.isRegistered());
    FreedesktopThumbnailer thumbnailer(kTimeLimit);

    const Answer normal = ask(thumbnailer, 72);
    ASSERT_TRUE(normal.image);
    EXPECT_EQ(normal.image->size(), QSize(128, 64));
    EXPECT_EQ(service.lastFlavor, QStringLiteral("normal"));

    EXPECT_TRUE(ask(thumbnailer, 200).image);
    EXPECT_EQ(service.lastFlavor, QStringLiteral("large"));
    EXPECT_EQ(service.dequeued, 0);
}

TEST_F(ThumbnailerTest, NoThumbnailWhenTheServiceFailsIsSilentIsMissingOrAStrangerAnswers)
{
    const struct {
        const char* name;
        std::optional<Behaviour> behaviour;
        bool waitsForTheLimit;
    } cases[] = {
        {"an error", Behaviour::Fail, false},
        {"no service", std::nullopt, false},
        {"no signal after Queue", Behaviour::Silent, true},
        {"no reply to Queue", Behaviour::NeverReply, true},
    };
    // A failure the thumbnailer hears of answers without waiting for its limit, which is then
    // one no run reaches; silence answers once the limit has passed, never before it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<FakeThumbnailerService> service;
        if (c.behaviour)
            service.emplace(*c.behaviour);
        FreedesktopThumbnailer thumbnailer(c.waitsForTheLimit ? std::chrono::milliseconds(kTimeLimit) : kUnreachedLimit);
        const Answer answer = ask(thumbnailer);
        EXPECT_TRUE(answer.arrived);
        EXPECT_FALSE(answer.image);
        if (c.waitsForTheLimit) {
            EXPECT_GE(answer.elapsedMs, 700);
        }
    }

    // A Ready from a connection that does not own the service's name is not believed, even
    // when a thumbnail lies in the cache.
    std::optional<FakeThumbnailerService> drawer(std::in_place, Behaviour::Draw);
    FreedesktopThumbnailer first(kTimeLimit);
    ASSERT_TRUE(ask(first).image);
    drawer.reset();
    FakeThumbnailerService silent(Behaviour::Silent);
    FreedesktopThumbnailer thumbnailer(kTimeLimit);
    QObject context;
    std::optional<std::optional<QImage>> answer;
    thumbnailer.requestThumbnail(file, QStringLiteral("application/vnd.oasis.opendocument.text"), 72, &context,
                                 [&](std::optional<QImage> image) { answer = std::move(image); });
    ASSERT_TRUE(pumpUntil([&] { return silent.queued == 1; }));
    // The service answers a ping after its answer to the request: the thumbnailer has that by then.
    QDBusPendingCallWatcher ping(QDBusConnection::sessionBus().asyncCall(QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.thumbnails.Thumbnailer1"), QStringLiteral("/org/freedesktop/thumbnails/Thumbnailer1"),
        QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"))));
    ASSERT_TRUE(pumpUntil([&] { return ping.isFinished(); }));
    ASSERT_FALSE(ping.isError()) << ping.error().message().toStdString();
    deliverPostedCalls();
    FakeThumbnailerService::sendReadyFromStranger(1, {QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded)});
    ASSERT_TRUE(pumpUntil([&] { return answer.has_value(); }));
    EXPECT_FALSE(*answer);
    EXPECT_TRUE(pumpUntil([&] { return silent.dequeued == 1; }));
}

TEST_F(ThumbnailerTest, NoAnswerReachesAContextThatIsGone)
{
    FakeThumbnailerService service(Behaviour::Draw);
    FreedesktopThumbnailer thumbnailer(kTimeLimit);
    bool called = false;
    {
        QObject context;
        thumbnailer.requestThumbnail(file, QStringLiteral("text/plain"), 72, &context,
                                     [&](std::optional<QImage>) { called = true; });
    }
    // The service answers in order, so once a later request's answer is in, the first one's
    // has been handled too.
    const QString later = home.path() + QStringLiteral("/later.txt");
    writeFile(later, "another");
    QObject context;
    bool laterCalled = false;
    thumbnailer.requestThumbnail(later, QStringLiteral("text/plain"), 72, &context,
                                 [&](std::optional<QImage>) { laterCalled = true; });
    ASSERT_TRUE(pumpUntil([&] { return laterCalled; }));
    EXPECT_EQ(service.queued, 2);
    EXPECT_FALSE(called);
}

TEST_F(ThumbnailerTest, ARowFallsBackToTheIconWhenTheServiceNeverAnswers)
{
    FakeThumbnailerService service(Behaviour::Silent);
    FileTrayThumbnailCache cache(std::make_unique<FreedesktopThumbnailer>(kTimeLimit));
    std::optional<FileTrayThumbnail> thumbnail;
    cache.thumbnail(file, 2, &cache, [&](const FileTrayThumbnail& t) { thumbnail = t; });
    ASSERT_TRUE(pumpUntil([&] { return thumbnail.has_value(); }));
    EXPECT_EQ(thumbnail->source, FileTrayThumbnailSource::Icon);
    EXPECT_FALSE(thumbnail->image.isNull());
    EXPECT_EQ(service.queued, 1);
}
