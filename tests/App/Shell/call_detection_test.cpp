/*
 * Checks how KorvelCallDetection ties together the recording preferences, a store, a schedule and
 * a call detector. Settings and detected calls flow into the store, which logs them as short lines
 * that the tests compare in order; questions flow the other way, through hooks that the wiring
 * installs in the store and that end at the schedule. The detector is real but runs on fake
 * streams, fake applications and a manual clock, so a test moves time itself and runs the event
 * loop to let queued changes through.
 */
#include "App/Shell/KorvelCallDetection.h"

#include "Core/UserDefaults.h"
#include "Meetings/CallDetection/MeetingCallDetector.h"
#include "Meetings/Recording/MeetingRecordingPreferences.h"
#include "Meetings/Recording/MeetingScheduledRecordingController.h"
#include "Meetings/Store/MeetingStore.h"
#include "tests/support/FakeMeetingPlayback.h"
#include "tests/support/NoMeetingActions.h"

#include "../../Meetings/CallDetection/FakeAudioInputClients.h"

#include <QCoreApplication>
#include <QPointer>
#include <QStringList>

#include <gtest/gtest.h>

using namespace korvel;
using namespace korvel::test;

namespace {

// Logs what the wiring hands to the store.
class CallLogStore final : public MeetingCallWatch {
public:
    std::optional<MeetingDetectedCall> callOffer() const override { return std::nullopt; }
    void dismissCallOffer() override {}
    void recordDetectedCall() override {}
    std::optional<MeetingAutoStopCountdown> autoStopCountdown() const override { return std::nullopt; }
    void keepRecording() override {}
    bool stopsWhenCallEnds() const override { return false; }
    const std::optional<MeetingDetectedCall>& detectedCall() const override { return m_noCall; }

    bool wantsCallDetection() const override { return wants; }
    void setOffersToRecordCalls(bool offers) override { log << QStringLiteral("offers %1").arg(offers); }
    void setStopsWhenCallEnds(bool stops) override { log << QStringLiteral("stops %1").arg(stops); }
    void refreshCallOffer() override { log << QStringLiteral("refresh"); }
    void updateCall(const std::optional<MeetingDetectedCall>& call, bool holding) override
    {
        // A missing call prints as a dash and holding as 1 or 0, so Zoom with holding true gives
        // "call Zoom 1".
        log << QStringLiteral("call %1 %2").arg(call ? call->appName : QStringLiteral("-")).arg(holding);
    }
    // The hooks are kept so that a test can call them itself, in the store's place.
    void setOngoingCallEvent(OngoingCallEventHook hook) override { ongoing = std::move(hook); }
    void setEventEndDate(EventEndHook hook) override { eventEnd = std::move(hook); }
    void setScheduledStartPending(std::function<bool()> hook) override { pending = std::move(hook); }

    void setWants(bool value)
    {
        // The value changes before the signal, so whoever asks on hearing it reads the new one.
        wants = value;
        emit wantsCallDetectionChanged();
    }

    QStringList log;
    bool wants = true;
    OngoingCallEventHook ongoing;
    EventEndHook eventEnd;
    std::function<bool()> pending;

private:
    // detectedCall() returns a reference, so its empty answer needs an object that lives as long
    // as the store.
    std::optional<MeetingDetectedCall> m_noCall;
};

// Notes each question about events with its arguments and answers inside the call, with fixed
// values the tests look for.
class AskedSchedule final : public MeetingScheduledRecordingController {
public:
    void start() override {}
    void stop() override {}
    std::optional<QString> statusMessage() const override { return std::nullopt; }
    bool hasPendingStart(ReferenceDate now) const override
    {
        // Fixed notation without decimals: the default format would turn 800000000 into 8e+08.
        asked << QStringLiteral("pending %1").arg(now.seconds, 0, 'f', 0);
        return true;
    }
    void endDate(const MeetingEventContext& event, QObject*,
                 std::function<void(std::optional<ReferenceDate>)> done) override
    {
        asked << QStringLiteral("end %1").arg(event.title);
        done(ReferenceDate{900});
    }
    void ongoingEvent(ReferenceDate now, double lead, QObject*,
                      std::function<void(std::optional<std::pair<MeetingEventContext, ReferenceDate>>)> done) override
    {
        asked << QStringLiteral("ongoing %1 %2").arg(now.seconds, 0, 'f', 0).arg(lead);
        MeetingEventContext event;
        event.title = QStringLiteral("Standup");
        done(std::pair(event, ReferenceDate{1200}));
    }
    mutable QStringList asked;
};

struct CallDetectionFixture {
    MemoryUserDefaults defaults;
    MeetingRecordingPreferences preferences{defaults};
    CallLogStore store;
    QPointer<AskedSchedule> schedule = new AskedSchedule; // some tests drop it early
    FakeAudioInputClients streams;
    FakeRunningApplications applications;
    ManualClock clock{ReferenceDate{800'000'000}};
    ManualScheduler timers{clock};
    // Borrowed from the detector, which owns it, so it is valid until the detector is reset.
    MeetingAudioProcessMonitor* monitor = nullptr;
    std::unique_ptr<MeetingCallDetector> detector;
    std::unique_ptr<KorvelCallDetection> wiring;

    CallDetectionFixture()
    {
        auto owned = std::make_unique<MeetingAudioProcessMonitor>(streams, applications, &timers, 4242);
        // Taken before the move below, which leaves owned empty.
        monitor = owned.get();
        detector = std::make_unique<MeetingCallDetector>(std::move(owned), clock, timers);
        // Built last because it takes the other parts; its constructor already logs the settings
        // and a first call.
        wiring = std::make_unique<KorvelCallDetection>(store, preferences, *schedule, *detector, clock);
    }
    ~CallDetectionFixture()
    {
        // The wiring goes first, as it was given both the detector and the schedule. The schedule
        // is deleted by hand because a QPointer owns nothing; if a test has already deleted it,
        // data() is null and the delete does nothing.
        wiring.reset();
        detector.reset();
        delete schedule.data();
    }
    void set(std::vector<AudioInputClient> list)
    {
        streams.set(std::move(list));
        monitor->waitUntilIdle();
        // Lets what was queued for this thread arrive before the test goes on.
        QCoreApplication::processEvents();
    }
};

} // namespace

TEST(KorvelCallDetection, MirrorsTheSettingsOffersFirstThenTheOfferThenTheStop)
{
    CallDetectionFixture f;
    // Compares just the first three lines, since the first call is logged after them.
    EXPECT_EQ(f.store.log.mid(0, 3), (QStringList{"offers 1", "refresh", "stops 1"}));
    f.store.log.clear();
    f.preferences.setOffersToRecordCalls(false);
    f.preferences.setStopsWhenCallEnds(false);
    // Either change sends all three lines again: the first still carries "stops 1", and the second
    // repeats "offers 0".
    EXPECT_EQ(f.store.log, (QStringList{"offers 0", "refresh", "stops 1", "offers 0", "refresh", "stops 0"}));
}

TEST(KorvelCallDetection, FeedsTheDetectedCallWithoutRepeats)
{
    CallDetectionFixture f;
    EXPECT_EQ(f.store.log.last(), QStringLiteral("call - 0")) << "the first pair goes at once";
    EXPECT_TRUE(f.detector->isEnabled()) << "offers are on";
    f.store.log.clear();

    f.set({stream(11, "zoom")});
    f.set({stream(11, "zoom"), stream(12, "pavucontrol")});
    f.timers.advance(std::chrono::milliseconds(3100));
    f.set({});
    // Four steps leave three lines, so one that changes neither the call nor holding logs nothing.
    // The last line still names Zoom with holding 0: the call outlasts the stream that revealed
    // it.
    EXPECT_EQ(f.store.log, (QStringList{"call - 1", "call Zoom 1", "call Zoom 0"}));
}

TEST(KorvelCallDetection, RunsTheDetectorExactlyWhileTheStoreWantsIt)
{
    CallDetectionFixture f;
    f.set({stream(11, "zoom")});
    f.store.setWants(false);
    EXPECT_TRUE(f.detector->isEnabled()) << "the store's change is followed after it, not inside it";
    // Lets the queued change reach the detector, which was still enabled just above.
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.detector->isEnabled());
    EXPECT_FALSE(f.detector->microphoneApp()) << "turning detection off forgets the holder";
    EXPECT_EQ(f.store.log.last(), QStringLiteral("call - 0"));
    f.store.setWants(true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.detector->isEnabled());
}

TEST(KorvelCallDetection, HooksAskTheScheduleAndAnswerNothingOnceItIsGone)
{
    CallDetectionFixture f;
    MeetingEventContext event;
    event.title = QStringLiteral("Review");
    QStringList answers;
    f.store.ongoing([&](MeetingCallWatch::OngoingCallEvent answer) {
        answers << (answer ? answer->first.title + QStringLiteral(" until %1").arg(answer->second.seconds)
                           : QStringLiteral("none"));
    });
    f.store.eventEnd(event, [&](std::optional<ReferenceDate> end) {
        answers << (end ? QString::number(end->seconds) : QStringLiteral("none"));
    });
    EXPECT_TRUE(f.store.pending());
    // The wiring adds the clock's present time and a lead of 300 to the store's questions.
    EXPECT_EQ(f.schedule->asked, (QStringList{"ongoing 800000000 300", "end Review", "pending 800000000"}));

    // Sets the fixture's QPointer to null too. From here the hooks must still call back, with an
    // empty answer, or whoever asked would wait forever.
    delete f.schedule.data();
    f.store.ongoing([&](MeetingCallWatch::OngoingCallEvent answer) { answers << (answer ? "event" : "none"); });
    f.store.eventEnd(event, [&](std::optional<ReferenceDate> end) { answers << (end ? "end" : "none"); });
    EXPECT_FALSE(f.store.pending());
    EXPECT_EQ(answers, (QStringList{"Standup until 1200", "900", "none", "none"}));
}
