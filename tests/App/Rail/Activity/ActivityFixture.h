/*
 * Lets a test drive DockActivityModel by hand. A test may first set up stores and preferences,
 * then calls start(), changes the fakes and reads peek, notice or glyph. The model sees time
 * through `clock` and gets its timers through `paced`, which forwards them to `scheduler`, so
 * advance() moves both together.
 */
#pragma once
// The live-activity model on fake stores, real preferences in memory, a hand-set clock and
// a scheduler that fires only when a test moves time.

#include "App/Model/KorvelActivitySettings.h"
#include "App/Rail/Activity/DockActivityModel.h"
#include "Core/UserDefaults.h"
#include "Shared/Preferences/KorvelPreferences.h"
#include "tests/App/Model/FakeStores.h"

#include <QCoreApplication>
#include <QUuid>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

namespace korvel {

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of DockGlyphActivity; inside `test` it would not be picked up and failures would print raw
// bytes.
inline void PrintTo(const DockGlyphActivity& glyph, std::ostream* out)
{
    *out << "{kind " << int(glyph.kind) << ", remaining " << glyph.secondsRemaining << ", progress "
         << glyph.progress << ", phase " << int(glyph.phase) << ", elapsed " << glyph.elapsed << ", paused "
         << glyph.isPaused << ", app " << glyph.appName.toStdString() << ", playing " << glyph.isPlaying
         << ", count " << glyph.count << "}";
}

namespace test {

inline const QString kMeeting1 = QStringLiteral("{5e1c6a10-0000-4000-8000-000000000001}");

// Hands timers to a manual scheduler and keeps the interval of each repeating one.
class PacedScheduler final : public Scheduler {
public:
    explicit PacedScheduler(ManualScheduler& timers) : m_timers(timers) {}
    TimerHandle after(Duration delay, std::function<void()> action) override
    {
        return m_timers.after(delay, std::move(action));
    }
    TimerHandle every(Duration interval, std::function<void()> action) override
    {
        // The handle is shared so that its life can be watched. The caller's returned handle owns
        // it and the list keeps a weak pointer, so once the caller drops the timer the pointer
        // expires and running() skips the interval.
        auto held = std::make_shared<TimerHandle>(m_timers.every(interval, std::move(action)));
        m_repeating.emplace_back(held, interval);
        return TimerHandle(held);
    }
    // The intervals of the repeating timers still running.
    std::vector<Duration> running() const
    {
        std::vector<Duration> intervals;
        for (const auto& [held, interval] : m_repeating)
            if (!held.expired())
                intervals.push_back(interval);
        return intervals;
    }

private:
    ManualScheduler& m_timers;
    std::vector<std::pair<std::weak_ptr<TimerHandle>, Duration>> m_repeating;
};

struct ActivityFixture {
    // Declaring the deleted copy constructor suppresses the implicit default constructor, so it is
    // asked for here. Copying is ruled out because members refer to one another, such as
    // `recorder` to `log`.
    ActivityFixture() = default;
    ActivityFixture(const ActivityFixture&) = delete;

    // Builds the model on the stores as they are now; `userDefaults` keeps the alert record.
    void start(UserDefaults* userDefaults = nullptr)
    {
        // Passing the same store to two starts lets a test check what the alert record remembers
        // across a restart.
        UserDefaults& alerts = userDefaults ? *userDefaults : defaults;
        activity = std::make_unique<DockActivityModel>(
            DockActivityStores{calendar, recorder, meetings, media, tray, clipboard, &reminders},
            std::make_unique<KorvelActivitySettings>(preferences), [this] { ++chimes; },
            std::make_unique<ReminderAlertState>(alerts, clock.now()), clock, paced);
    }

    // Changes the preferences and lets the model see the change, a turn of the event loop later.
    template <typename F>
    void setPreferences(F edit)
    {
        preferences.update(edit);
        QCoreApplication::sendPostedEvents();
    }
    void setPolicy(const QString& moduleID, PeekPolicy policy)
    {
        setPreferences([&](KorvelPreferencesValues& v) { v.peekPolicies[moduleID] = policy; });
    }
    void setEnabled(const QString& moduleID, bool enabled)
    {
        setPreferences([&](KorvelPreferencesValues& v) {
            if (enabled)
                v.enabledIDs.insert(moduleID);
            else
                v.enabledIDs.erase(moduleID);
        });
    }

    void advance(double s) { scheduler.advance(seconds(s)); }
    // Counts from the clock's current time, so the same argument means a later moment after
    // advance(). Keep the result in a variable when one fixed moment is needed twice.
    ReferenceDate at(double s) const { return clock.now().addingSeconds(s); }

    void startMeeting() { meetings.setActive(QUuid(kMeeting1)); }
    void play(const QString& title, const QString& source = QStringLiteral("Music"))
    {
        // Title and source are set before playback starts, so the model never sees this track
        // playing with the previous details.
        media.setTitle(title);
        media.setSource(source);
        media.setPlaying(true);
    }

    QString peek() const { return activity->peekID(); }
    QString notice() const { return activity->noticeID(); }
    DockGlyphActivity glyph(const QString& moduleID) const
    {
        // A module without an entry reads as idle, so tests need not tell a missing glyph from an
        // idle one.
        const auto found = activity->glyphs().find(moduleID);
        return found == activity->glyphs().end() ? DockGlyphActivity::idle() : found->second;
    }

    // The order of these members matters: `log` precedes the stores that write to it, `defaults`
    // precedes `preferences`, and `clock`, `scheduler` and `paced` build on one another.
    // `activity` comes last so that it is destroyed first, while everything it refers to still
    // exists.
    QStringList log;
    FakeCalendarStore calendar;
    FakeRecorderStore recorder{log};
    FakeMeetingStore meetings{log};
    FakeMediaStore media;
    FakeFileTrayStore tray;
    FakeClipboardStore clipboard;
    FakeRemindersStore reminders;
    MemoryUserDefaults defaults;
    KorvelPreferences preferences{defaults};
    ManualClock clock{ReferenceDate{760000000}};
    ManualScheduler scheduler{clock};
    PacedScheduler paced{scheduler};
    int chimes = 0;
    std::unique_ptr<DockActivityModel> activity;
};

} // namespace test
} // namespace korvel
