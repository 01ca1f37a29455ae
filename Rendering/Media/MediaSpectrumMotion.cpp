/*
 * Works out the shown levels for any moment from a start value, a target and the time they were
 * set, so no frame depends on the one before. Setters store their input and, once the view has
 * appeared, lead to retarget(), which takes the values shown now as the new start, sets new
 * targets and decides whether the clock should run. Bands and impulses are passed on only while
 * active. display(), isMoving() and samplePalette() change nothing and can be asked in any order.
 */
#include "Rendering/Media/MediaSpectrumMotion.h"

#include <algorithm>
#include <cmath>

namespace korvel {

MediaSpectrumMotion::MediaSpectrumMotion(Clock& clock, Scheduler& scheduler, ReducedMotionQuery reducesMotion)
    : m_clock(clock),
      m_scheduler(scheduler),
      m_reducesMotion(std::move(reducesMotion)),
      m_paletteUpdatedAt(clock.now()),
      m_updatedAt(clock.now()),
      m_startedAt(clock.now())
{
}

void MediaSpectrumMotion::setBands(std::vector<float> bands)
{
    // Before appear() or while inactive the value is only stored; the retarget() of appear() or
    // setActive() picks it up.
    m_bands = std::move(bands);
    if (m_hasAppeared && m_isActive)
        retarget();
}

void MediaSpectrumMotion::setImpulses(std::vector<float> impulses)
{
    m_impulses = std::move(impulses);
    if (m_hasAppeared && m_isActive)
        retarget();
}

void MediaSpectrumMotion::setPalette(std::vector<MediaPaletteColor> palette)
{
    if (m_hasAppeared) {
        const ReferenceDate now = m_clock.now();
        // Sampling before the target is replaced lets a change in the middle of a fade go on from
        // the blend on screen. `m_palette` is replaced last, because samplePalette() returns it
        // with reduced motion or an empty palette.
        m_previousPalette = samplePalette(now);
        m_targetPalette = palette;
        m_paletteUpdatedAt = now;
    }
    m_palette = std::move(palette);
}

void MediaSpectrumMotion::setActive(bool active)
{
    if (m_isActive == active)
        return;
    m_isActive = active;
    if (m_hasAppeared)
        retarget();
}

void MediaSpectrumMotion::reduceMotionChanged()
{
    if (m_hasAppeared)
        retarget();
}

void MediaSpectrumMotion::appear()
{
    m_hasAppeared = true;
    // Equal start and target palettes mean that nothing fades when the view appears.
    m_previousPalette = m_palette;
    m_targetPalette = m_palette;
    retarget();
}

void MediaSpectrumMotion::disappear()
{
    m_settleTask.cancel();
}

// Exponential approach, with the time constant chosen per lane by its direction. A lane going from
// 0 to 1 with a rise of 0.025 shows about 0.63 after 0.025 s. A time before the start counts as 0
// and gives the previous value.
MediaSpectrumMotion::Lanes MediaSpectrumMotion::approach(const Lanes4x& lanes, double elapsed, double rise, double fall)
{
    Lanes shown{};
    const double t = std::max(elapsed, 0.0);
    for (int i = 0; i < kLaneCount; ++i) {
        const double target = lanes.target[i];
        const double previous = lanes.previous[i];
        const double tau = target > previous ? rise : fall;
        shown[i] = float(target + (previous - target) * std::exp(-t / tau));
    }
    return shown;
}

MediaSpectrumMotion::Lanes MediaSpectrumMotion::clampedLanes(const std::vector<float>& values)
{
    Lanes lanes{};
    // Lanes without a value stay 0, and values past the eighth are ignored.
    for (int i = 0; i < kLaneCount && i < int(values.size()); ++i) {
        const float v = values[i];
        lanes[i] = v > 0 ? std::min(v, 1.0f) : 0.0f; // NaN reads as 0
    }
    return lanes;
}

void MediaSpectrumMotion::retarget()
{
    // Each retarget drops the pending switch-off, so new energy isn't cut short and the delay
    // counts from the latest change.
    m_settleTask.cancel();
    const ReferenceDate now = m_clock.now();
    const double elapsed = now.secondsSince(m_updatedAt);
    // The start values need the old targets and the old `m_updatedAt`, so they are taken before
    // either is overwritten. Otherwise the lanes would jump.
    m_levels.previous = approach(m_levels, elapsed, kBandRise, kBandFall);
    m_onsets.previous = approach(m_onsets, elapsed, kImpulseRise, kImpulseFall);
    m_updatedAt = now;

    if (m_isActive) {
        m_levels.target = clampedLanes(m_bands);
        m_onsets.target = clampedLanes(m_impulses);
    } else {
        m_levels.target = {};
        m_onsets.target = {};
    }
    // Only bands count as energy: impulses alone don't start the clock.
    const bool hasEnergy = std::any_of(m_levels.target.begin(), m_levels.target.end(), [](float v) { return v != 0; });

    if (m_reducesMotion())
        setRendering(false);
    else if (hasEnergy)
        setRendering(true);
    else if (m_isRendering)
        m_settleTask = m_scheduler.after(seconds(kSettleDelay), [this] {
            // After 0.64 s a fall with a constant of 0.035 s has left about e^-18 of the distance,
            // so clearing the start values can't be seen.
            m_settleTask.cancel();
            m_levels.previous = {};
            m_onsets.previous = {};
            setRendering(false);
        });
}

void MediaSpectrumMotion::setRendering(bool rendering)
{
    if (m_isRendering == rendering)
        return;
    // The flag changes before the callback runs, since the callback may read isRendering().
    m_isRendering = rendering;
    if (m_onRenderingChanged)
        m_onRenderingChanged();
}

std::vector<MediaPaletteColor> MediaSpectrumMotion::samplePalette(ReferenceDate t) const
{
    if (m_previousPalette.empty() || m_targetPalette.empty() || m_reducesMotion())
        return m_palette;
    const double p = std::clamp(t.secondsSince(m_paletteUpdatedAt) / kPaletteFade, 0.0, 1.0);
    // Smooth easing: 0.1 s into the fade p is 0.25 and e about 0.16.
    const float e = float(p * p * (3 - 2 * p));
    std::vector<MediaPaletteColor> blend;
    const std::size_t count = std::min(m_previousPalette.size(), m_targetPalette.size());
    for (std::size_t i = 0; i < count; ++i)
        blend.push_back(mixed(m_previousPalette[i], m_targetPalette[i], e));
    return blend;
}

MediaSpectrumPalette MediaSpectrumMotion::fourColors(const std::vector<MediaPaletteColor>& palette)
{
    if (palette.empty())
        return MediaArtworkPalette::neutral;
    MediaSpectrumPalette four{};
    for (std::size_t i = 0; i < four.size(); ++i)
        four[i] = palette[i % palette.size()];
    return four;
}

bool MediaSpectrumMotion::isMoving(ReferenceDate t) const
{
    if (m_reducesMotion())
        return false;
    const double elapsed = t.secondsSince(m_updatedAt);
    const auto away = [](const Lanes& shown, const Lanes& target) {
        for (int i = 0; i < kLaneCount; ++i)
            if (std::abs(shown[i] - target[i]) > kStillStep)
                return true;
        return false;
    };
    // An exponential approach never quite arrives, so a lane counts as still once within
    // kStillStep. A rise from 0 to 1 gets there after about 0.16 s.
    if (away(approach(m_levels, elapsed, kBandRise, kBandFall), m_levels.target)
        || away(approach(m_onsets, elapsed, kImpulseRise, kImpulseFall), m_onsets.target))
        return true;
    return m_previousPalette != m_targetPalette && t.secondsSince(m_paletteUpdatedAt) < kPaletteFade;
}

MediaSpectrumMotion::Display MediaSpectrumMotion::display(ReferenceDate t) const
{
    Display shown;
    const bool reduced = m_reducesMotion();
    const double elapsed = t.secondsSince(m_updatedAt);
    // With reduced motion the bands stand at their targets at once, the impulses stay 0 and the
    // time stands still.
    shown.bands = reduced ? m_levels.target : approach(m_levels, elapsed, kBandRise, kBandFall);
    if (!reduced)
        shown.impulses = approach(m_onsets, elapsed, kImpulseRise, kImpulseFall);
    shown.palette = fourColors(samplePalette(t));
    shown.time = reduced ? 0.0f : float(t.secondsSince(m_startedAt));
    return shown;
}

} // namespace korvel
