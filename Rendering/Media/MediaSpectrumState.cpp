/*
 * Connects the QML properties to the motion model and publishes a display snapshot for views to
 * draw. A new input is stored, passed to the model and announced, and then goes through changed().
 * That publishes at once while the model isn't rendering; otherwise it turns animation on if
 * something moves and leaves publishing to advance(), which turns it off again when all is still.
 */
#include "Rendering/Media/MediaSpectrumState.h"

#include "Rendering/Presentation/AccessibilitySettingsNotifier.h"

#include <algorithm>

namespace korvel {

namespace {
std::vector<float> floats(const QList<qreal>& values)
{
    return std::vector<float>(values.begin(), values.end());
}
} // namespace

MediaSpectrumState::MediaSpectrumState(QObject* parent)
    : MediaSpectrumState(SystemClock::shared(), QtScheduler::shared(), parent)
{
}

MediaSpectrumState::MediaSpectrumState(Clock& clock, Scheduler& scheduler, QObject* parent)
    : QObject(parent),
      m_reducesMotion(systemReducesMotion()),
      m_clock(clock),
      m_motion(clock, scheduler, [this] { return m_reducesMotion; })
{
    // Follows the system's answer until a view sets its own.
    connect(&AccessibilitySettingsNotifier::shared(), &AccessibilitySettingsNotifier::changed, this, [this] {
        if (!m_ownsReducesMotion)
            applyReducesMotion(systemReducesMotion());
    });
    // Until the first advance() the display would otherwise hold a palette of zeros, which is
    // black.
    m_display.palette = MediaArtworkPalette::neutral;
    // Runs inside the model's setters, after the new targets are set, so isRenderingChanged goes
    // out before the signal of the property that caused it. When rendering stops, changed()
    // publishes the still picture.
    m_motion.setOnRenderingChanged([this] {
        emit isRenderingChanged();
        changed();
    });
}

MediaSpectrumState::~MediaSpectrumState()
{
    // Cancels the delayed switch-off, whose callback would otherwise lead back into this object.
    m_motion.disappear();
}

void MediaSpectrumState::setBands(const QList<qreal>& bands)
{
    if (m_bands == bands)
        return;
    m_bands = bands;
    m_motion.setBands(floats(bands));
    emit bandsChanged();
    changed();
}

void MediaSpectrumState::setImpulses(const QList<qreal>& impulses)
{
    if (m_impulses == impulses)
        return;
    m_impulses = impulses;
    m_motion.setImpulses(floats(impulses));
    emit impulsesChanged();
    changed();
}

void MediaSpectrumState::setPalette(const QList<QColor>& palette)
{
    if (m_palette == palette)
        return;
    m_palette = palette;
    std::vector<MediaPaletteColor> colors;
    for (const QColor& c : palette) {
        // A QColor may be held in another model such as HSV, so it is converted before its
        // components are read.
        const QColor rgb = c.toRgb();
        colors.push_back({float(rgb.redF()), float(rgb.greenF()), float(rgb.blueF())});
    }
    // Kept beside the model's copy for advance(), which shows these colours unfaded while the
    // clock stands still.
    m_colors = colors;
    m_motion.setPalette(std::move(colors));
    emit paletteChanged();
    changed();
}

void MediaSpectrumState::setActive(bool active)
{
    if (m_isActive == active)
        return;
    m_isActive = active;
    m_motion.setActive(active);
    emit isActiveChanged();
    changed();
}

void MediaSpectrumState::setReducesMotion(bool reduces)
{
    // Set even when the value is the same, so from here on changes of the system setting are
    // ignored.
    m_ownsReducesMotion = true;
    applyReducesMotion(reduces);
}

void MediaSpectrumState::applyReducesMotion(bool reduces)
{
    if (m_reducesMotion == reduces)
        return;
    // The model asks for this flag through the lambda given to it, so it must be changed before
    // reduceMotionChanged().
    m_reducesMotion = reduces;
    m_motion.reduceMotionChanged();
    emit reducesMotionChanged();
    changed();
}

void MediaSpectrumState::componentComplete()
{
    // QML has assigned the initial properties by now; appear() takes them up together, without a
    // fade.
    m_motion.appear();
    advance();
}

void MediaSpectrumState::changed()
{
    if (!m_motion.isRendering())
        advance();
    else if (!m_isAnimating && m_motion.isMoving(m_clock.now()))
        setAnimating(true); // the clock's next frame shows the change
}

void MediaSpectrumState::advance()
{
    // A frame late by more than this (a busy main thread) sways on as if it were not.
    constexpr double kLongestFrame = 0.1;
    const ReferenceDate now = m_clock.now();
    // Sway time grows only while animating, so the waves stop in place and later go on from there.
    // The first frame has no predecessor and adds nothing; a gap of 0.5 s adds 0.1.
    if (m_isAnimating) {
        if (m_lastFrame)
            m_swayTime += float(std::clamp(now.secondsSince(*m_lastFrame), 0.0, kLongestFrame));
        m_lastFrame = now;
    }
    m_display = m_motion.display(now);
    // With reduced motion the model's time of 0 is left as it is.
    if (!m_reducesMotion)
        m_display.time = m_swayTime;
    // A still clock can't show a fade: it shows where the fade ends.
    if (!m_motion.isRendering())
        m_display.palette = MediaSpectrumMotion::fourColors(m_colors);
    emit displayChanged();
    // Checked after the signal, so the last frame is published before the animation stops.
    if (m_isAnimating && !(m_motion.isRendering() && m_motion.isMoving(now)))
        setAnimating(false);
}

void MediaSpectrumState::setAnimating(bool animating)
{
    if (m_isAnimating == animating)
        return;
    m_isAnimating = animating;
    // Forgetting the last frame keeps the pause from being added to the sway when animation starts
    // again.
    if (!animating)
        m_lastFrame.reset();
    emit isAnimatingChanged();
}

} // namespace korvel

#include "moc_MediaSpectrumState.cpp"
