/*
 * Holds the latest playback and runs at most one timer for it. A change stores the playback,
 * clears the qualification and starts the wait; when the timer fires, the qualification is set and
 * signalled. Stopping or losing permission cancels both.
 */
#include "App/Rail/Activity/RailMediaQualifier.h"

#include "App/Rail/Activity/DockActivitySettings.h"
#include "Modules/ModuleID.h"

#include <algorithm>
#include <cmath>

namespace korvel {

namespace {

constexpr double kMaximumDelay = 10;

} // namespace

RailMediaQualifier::RailMediaQualifier(const DockActivitySettings& settings, Scheduler& scheduler, QObject* parent)
    : QObject(parent), m_settings(settings), m_scheduler(scheduler), m_delay(settings.playbackQualificationDelay())
{
}

bool RailMediaQualifier::mayAnnounce() const
{
    static const QString media = ModuleID::media;
    return m_settings.isEnabled(media) && m_settings.allowsPeek(media);
}

void RailMediaQualifier::change(const DockMediaPlayback& playback)
{
    m_last = playback;
    m_isQualified = false;
    qualify(playback);
}

void RailMediaQualifier::stop()
{
    m_wait.cancel();
    m_isQualified = false;
    if (m_last)
        m_last->isPlaying = false;
}

void RailMediaQualifier::qualify(const DockMediaPlayback& playback)
{
    m_wait.cancel();
    if (!playback.isPlaying || playback.title.isEmpty() || !mayAnnounce())
        return;
    double delay = m_settings.playbackQualificationDelay();
    // Not-a-number is handled first because clamp would pass it through; 25 becomes 10 and -1
    // becomes 0.
    delay = std::isnan(delay) ? 0 : std::clamp(delay, 0.0, kMaximumDelay);
    m_wait = m_scheduler.after(seconds(delay), [this, playback] {
        // The timer carries its own copy, so it qualifies only the playback it was started for.
        if (m_last != playback)
            return;
        m_wait.cancel();
        m_isQualified = true;
        emit qualified();
    });
}

void RailMediaQualifier::settingsChanged()
{
    const double previousDelay = m_delay;
    m_delay = m_settings.playbackQualificationDelay();
    if (mayAnnounce()) {
        const bool pending = m_wait.isActive();
        // A running wait with an unchanged delay goes on undisturbed; with none running, as when
        // peeking was just allowed, a fresh one starts.
        if (!m_isQualified && (!pending || previousDelay != m_delay) && m_last)
            qualify(*m_last);
    } else {
        m_wait.cancel();
        m_isQualified = false;
    }
}

} // namespace korvel

#include "moc_RailMediaQualifier.cpp"
