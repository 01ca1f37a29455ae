/*
 * Drives the quit controller through a fixture that serves as its stores, its alert and its
 * listener at once. Plain flags give the answers the controller reads, a shared log keeps the
 * order of alerts and store calls, and the completion callbacks are held until a test runs them.
 * Time moves as a test advances the manual scheduler, so an hour of waiting takes no real time.
 * Each test sets the flags, requests the quit, then finishes the work or advances the time and
 * counts the confirmations.
 */
#include "App/Shell/KorvelQuitController.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace korvel {
namespace {

using Alert = KorvelQuitController::Alert;
using Answer = KorvelQuitController::AlertAnswer;
using QuitRequest = KorvelQuitController::Request;

// Stores whose work finishes when the test says so.
struct QuitFixture final : KorvelQuitController::Stores {
    ManualClock clock;
    ManualScheduler scheduler{clock};
    bool meetingBusy = false, starting = false, recording = false, stopping = false, recorderBusy = false;
    std::function<void()> meetingDone, recorderDone;
    QStringList log;
    // An alert that a test did not plan for gets this answer, which drops the quit and stops
    // nothing.
    Answer answer = Answer::keepRecording;
    int terminated = 0;
    // Declared last so that it is destroyed first, while the scheduler, the flags and the log its
    // callbacks reach still exist.
    std::unique_ptr<KorvelQuitController> controller;

    QuitFixture()
    {
        controller = std::make_unique<KorvelQuitController>(
            *this,
            [this](Alert alert) {
                log << (alert == Alert::recordingStarting ? QStringLiteral("starting alert")
                                                          : QStringLiteral("recording alert"));
                return answer;
            },
            scheduler);
        QObject::connect(controller.get(), &KorvelQuitController::quitConfirmed, [this] { ++terminated; });
    }

    bool meetingIsBusy() const override { return meetingBusy; }
    bool meetingIsStarting() const override { return starting; }
    bool meetingIsRecording() const override { return recording; }
    bool meetingIsRecordingOrStopping() const override { return recording || stopping; }
    void prepareMeetingToQuit(std::function<void()> done) override
    {
        log << QStringLiteral("prepare meeting");
        meetingDone = std::move(done);
    }
    bool recorderIsBusy() const override { return recorderBusy; }
    void stopRecorder(std::function<void()> done) override
    {
        log << QStringLiteral("stop recorder");
        recorderDone = std::move(done);
    }
    void stopScheduledRecording() override { log << QStringLiteral("stop schedule"); }
};

TEST(KorvelQuitController, InteractiveRequests)
{
    struct Case {
        const char* name;
        bool busy, starting, recording;
        Answer answer;
        QStringList log;
        bool preparing;
    };
    const Case cases[] = {
        {"not busy", false, false, false, Answer::ok, {}, false},
        {"busy without a recording", true, false, false, Answer::ok,
         {QStringLiteral("stop schedule"), QStringLiteral("prepare meeting")}, true},
        {"starting", true, true, false, Answer::ok, {QStringLiteral("starting alert")}, false},
        {"keep recording", true, false, true, Answer::keepRecording, {QStringLiteral("recording alert")}, false},
        {"stop and quit", true, false, true, Answer::stopAndQuit,
         {QStringLiteral("recording alert"), QStringLiteral("stop schedule"), QStringLiteral("prepare meeting")}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuitFixture f;
        f.meetingBusy = c.busy;
        f.starting = c.starting;
        f.recording = c.recording;
        f.answer = c.answer;
        f.controller->requestQuit(QuitRequest::interactive);
        EXPECT_EQ(f.log, c.log);
        EXPECT_EQ(f.controller->isPreparingToQuit(), c.preparing);
        // Only the request with nothing busy ends at once. The cases dropped at an alert stay at 0
        // too, since a dropped quit confirms nothing.
        EXPECT_EQ(f.terminated, c.busy ? 0 : 1);
        if (c.preparing) {
            f.controller->requestQuit(QuitRequest::interactive);
            EXPECT_EQ(f.log, c.log) << "a second request while waiting shows nothing and starts nothing";
            f.scheduler.advance(std::chrono::hours(1));
            EXPECT_EQ(f.terminated, 0) << "no time limit for an answered quit";
            f.meetingDone();
            EXPECT_EQ(f.terminated, 1);
        }
    }
}

TEST(KorvelQuitController, VoiceRecordingIsFinishedBeforeTheEnd)
{
    QuitFixture f;
    f.recorderBusy = true;
    f.controller->requestQuit(QuitRequest::interactive);
    EXPECT_TRUE(f.log.contains(QStringLiteral("stop recorder")));
    // The meeting is idle, yet the controller must have prepared it too: without that this
    // callback would be empty, and calling an empty std::function throws.
    f.meetingDone();
    EXPECT_EQ(f.terminated, 0) << "the voice recording's file is not finished yet";
    f.recorderDone();
    EXPECT_EQ(f.terminated, 1);
}

TEST(KorvelQuitController, UnattendedQuitSavesTheRecordingThenCapsTheRest)
{
    QuitFixture f;
    f.meetingBusy = f.recording = true;
    f.controller->requestQuit(QuitRequest::unattended);
    EXPECT_FALSE(f.log.contains(QStringLiteral("recording alert")));
    EXPECT_TRUE(f.log.contains(QStringLiteral("prepare meeting")));

    f.scheduler.advance(std::chrono::minutes(5));
    EXPECT_EQ(f.terminated, 0) << "no limit while the recording is being stopped and saved";
    // No signal announces these changes, so the controller can learn of them only by asking the
    // flags again as time advances. Both change before the next advance, so it never sees a gap
    // between recording and stopping.
    f.recording = false;
    f.stopping = true;
    f.scheduler.advance(std::chrono::seconds(30));
    EXPECT_EQ(f.terminated, 0);
    f.stopping = false; // saved; analysis still pending, so prepare never calls back
    // After the save 9 seconds must leave the quit waiting and 9 + 2 = 11 must end it, which
    // allows a second either side of ten.
    f.scheduler.advance(std::chrono::seconds(9));
    EXPECT_EQ(f.terminated, 0);
    f.scheduler.advance(std::chrono::seconds(2));
    EXPECT_EQ(f.terminated, 1) << "about ten seconds after the save";
    f.meetingDone();
    EXPECT_EQ(f.terminated, 1) << "ends once";
}

TEST(KorvelQuitController, SignalWhileAnAnsweredQuitWaits)
{
    QuitFixture f;
    f.meetingBusy = true;
    f.controller->requestQuit(QuitRequest::interactive);
    // The second request puts a limit on the wait the first one began. Nothing is recording, so
    // the limit runs at once and 11 seconds are enough, though the meeting never reports that it
    // is done.
    f.controller->requestQuit(QuitRequest::unattended);
    f.scheduler.advance(std::chrono::seconds(11));
    EXPECT_EQ(f.terminated, 1);
}

} // namespace
} // namespace korvel
