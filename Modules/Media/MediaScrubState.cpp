/*
 * Two sources feed the shown fraction, and m_isScrubbing picks between them: setProgress() while
 * idle, move() between begin() and end().
 */
#include "Modules/Media/MediaScrubState.h"

#include "Modules/Media/MediaViewRules.h"

#include <algorithm>

namespace korvel {

namespace {
double unit(double value) { return value > 0 ? std::min(value, 1.0) : 0.0; } // NaN reads as 0
} // namespace

void MediaScrubState::setProgress(double progress)
{
    if (m_progress == progress)
        return;
    m_progress = progress;
    emit progressChanged();
    // Progress arriving during a drag is stored but not shown. After end() the fraction stays
    // where it was released until a different progress value comes in.
    if (!m_isScrubbing)
        setFraction(unit(progress));
}

void MediaScrubState::setFraction(double fraction)
{
    if (m_fraction == fraction)
        return;
    m_fraction = fraction;
    emit fractionChanged();
}

void MediaScrubState::begin(bool isPlaying)
{
    if (m_isScrubbing)
        return;
    m_wasPlayingBeforeScrub = isPlaying;
    m_isScrubbing = true;
    emit isScrubbingChanged();
}

void MediaScrubState::move(double fraction)
{
    if (m_isScrubbing)
        setFraction(unit(fraction));
}

void MediaScrubState::end()
{
    if (!m_isScrubbing)
        return;
    // Emitted while still scrubbing, so a directly connected slot that sets the progress can't
    // move the fraction.
    emit seekRequested(m_fraction, m_wasPlayingBeforeScrub);
    m_isScrubbing = false;
    emit isScrubbingChanged();
}

QString MediaScrubState::elapsedText(double duration, double elapsed) const
{
    // With a duration of 200 and a fraction of 0.25, a drag shows the time for 50 seconds.
    return MediaViewRules::formatTime(m_isScrubbing ? duration * m_fraction : elapsed);
}

} // namespace korvel

#include "moc_MediaScrubState.cpp"
