/*
 * Checks how the condition of a language model server and its settings file becomes a
 * MeetingIntelligence value. A fixture joins a loopback HTTP server, a settings file in a
 * temporary directory, a hand-moved clock and a client that reads that file. Tests write the
 * settings and script the server first, then ask for the state, which answers from the last probe
 * without waiting, so they wait for a fresh probe before asking again. The last test needs no
 * server and looks at the settings file itself.
 */
#include "Core/Clock.h"
#include "Meetings/Analysis/MeetingIntelligence.h"
#include "Platform/LanguageModel/HttpLanguageModelClient.h"
#include "tests/support/LoopbackModelServer.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <future>

using namespace korvel;
using korvel::test::LoopbackModelServer;
using Reply = LoopbackModelServer::Reply;

namespace {

const char* const kEnglishLocale = "en_US";

// Member order matters: path is built from dir, and client takes path and clock, so each must be
// declared after what it uses. Destruction runs in reverse, so the client goes before the clock,
// the directory and the server.
struct IntelligenceFixture {
    LoopbackModelServer server;
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("language-model.json"));
    ManualClock clock;
    HttpLanguageModelClient client{path, clock};

    void configure(Json settings) { test::writeFile(path, serializeJson(settings)); }
    MeetingIntelligence state() { return meetingIntelligenceState(client, QString::fromLatin1(kEnglishLocale)); }
    // Waits, on a worker as callers must, for a probe no older than the probe lifetime.
    void awaitFreshProbe()
    {
        // get() blocks until the worker is done and rethrows whatever freshState() threw, so a
        // failing probe fails the test here.
        std::async(std::launch::async, [&] { return client.freshState(); }).get();
    }
};

} // namespace

TEST(MeetingIntelligence, StateFollowsTheServer)
{
    // Settings are a function, not a value, because the endpoint holds the port of a server that
    // exists only once the case's fixture is built.
    struct Case {
        const char* name;
        std::function<Json(const LoopbackModelServer&)> settings;
        std::function<void(LoopbackModelServer&)> script;
        MeetingIntelligence expected;
    };
    const auto endpoint = [](const LoopbackModelServer& s) { return Json{{"endpoint", s.endpoint().toStdString()}}; };
    const auto noScript = [](LoopbackModelServer&) {};
    // The missing-model case asks for "Test-Model" while the listed-model case finds "test-model",
    // so names must match in letter case too.
    const Case cases[] = {
        {"answering", endpoint, noScript, MeetingIntelligence::available},
        {"named model listed",
         [](const LoopbackModelServer& s) { return Json{{"endpoint", s.endpoint().toStdString()}, {"model", "test-model"}}; },
         noScript, MeetingIntelligence::available},
        {"server without a health route", endpoint,
         [](LoopbackModelServer& s) { s.script("/health", {}); }, MeetingIntelligence::available},
        {"no endpoint", [](const LoopbackModelServer&) { return Json{{"endpoint", ""}}; }, noScript,
         MeetingIntelligence::notEnabled},
        {"health 503 while loading", endpoint,
         [](LoopbackModelServer& s) { s.script("/health", {Reply::json(Json{{"error", {{"code", 503}}}}, 503)}); },
         MeetingIntelligence::modelNotReady},
        {"models 503 while loading", endpoint,
         [](LoopbackModelServer& s) { s.script("/v1/models", {Reply::json(Json::object(), 503)}); },
         MeetingIntelligence::modelNotReady},
        {"named model missing",
         [](const LoopbackModelServer& s) { return Json{{"endpoint", s.endpoint().toStdString()}, {"model", "Test-Model"}}; },
         noScript, MeetingIntelligence::noModel},
        {"no model listed", endpoint,
         [](LoopbackModelServer& s) { s.script("/v1/models", {Reply::json(Json{{"data", Json::array()}})}); },
         MeetingIntelligence::noModel},
        {"refused",
         [](const LoopbackModelServer&) {
             // Nothing listens on this port, so the connection is refused rather than answered
             // with an error status.
             return Json{{"endpoint", "http://127.0.0.1:" + std::to_string(LoopbackModelServer::unusedPort()) + "/v1"}};
         },
         noScript, MeetingIntelligence::unavailable},
        {"remote host not allowed", [](const LoopbackModelServer&) { return Json{{"endpoint", "http://192.0.2.1:8080/v1"}}; },
         noScript, MeetingIntelligence::unavailable},
    };
    // Each case gets its own fixture, so no earlier probe or scripted reply can decide its result.
    for (const Case& c : cases) {
        IntelligenceFixture fixture;
        const Json settings = c.settings(fixture.server);
        fixture.configure(settings);
        // Scripts must be in place before the first state() call, because that call already starts
        // a probe.
        c.script(fixture.server);
        // The first question finds no probe and starts one instead of waiting. (A probe that
        // needs no server may end before the next line, so what it probed is read afterwards.)
        EXPECT_EQ(fixture.state(), MeetingIntelligence::unavailable) << c.name;
        fixture.awaitFreshProbe();
        EXPECT_EQ(fixture.state(), c.expected) << c.name;
        // Compared for refused and disallowed addresses too: the client reports the endpoint it
        // was configured with, whether or not a server answered.
        EXPECT_EQ(fixture.client.probedEndpoint().toStdString(), settings["endpoint"].get<std::string>()) << c.name;
    }
}

TEST(MeetingIntelligence, SeesAnEditOfTheSettingsWithinThreeSeconds)
{
    IntelligenceFixture fixture;
    fixture.configure(Json{{"endpoint", fixture.server.endpoint().toStdString()}});
    fixture.awaitFreshProbe();
    EXPECT_EQ(fixture.state(), MeetingIntelligence::available);

    const QByteArray edited = R"({"endpoint": ""})";
    test::writeFile(fixture.path, edited);
    // The file has already changed, yet at 2.9 s the old answer must hold. The next 0.1 s brings
    // the age of the probe to the 3 s limit.
    fixture.clock.advance(seconds(2.9));
    EXPECT_EQ(fixture.state(), MeetingIntelligence::available) << "the last probe is still fresh";
    fixture.clock.advance(seconds(0.1));
    // Polled because the first call after expiry may only start the new probe and still give the
    // old state.
    EXPECT_TRUE(test::pumpUntil([&] { return fixture.state() == MeetingIntelligence::notEnabled; }));
    EXPECT_EQ(test::readFile(fixture.path), edited) << "the settings file is never rewritten";
}

TEST(MeetingIntelligence, SettingsURLIsTheSettingsFileWrittenWithDefaultsWhenMissing)
{
    // The korvel subfolder does not exist yet, so the call has to create the folder as well as the
    // file.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("korvel/language-model.json"));
    EXPECT_EQ(meetingIntelligenceSettingsURL(path), QUrl::fromLocalFile(path));
    const auto written = parseJson(test::readFile(path));
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, LanguageModelConfiguration().toJson());
    // Literal values pin the defaults; the comparison with toJson() alone would follow any change
    // made to them.
    EXPECT_EQ((*written)["endpoint"], "http://127.0.0.1:11434/v1");
    EXPECT_EQ((*written)["allowRemoteEndpoint"], false);

    const QByteArray mine = R"({"endpoint": "http://127.0.0.1:8080/v1"})";
    test::writeFile(path, mine);
    // Called for its side effect: a file that exists must keep its exact bytes, even though this
    // one lacks allowRemoteEndpoint.
    meetingIntelligenceSettingsURL(path);
    EXPECT_EQ(test::readFile(path), mine);
}
