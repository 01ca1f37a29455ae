/*
 * Turns requests to move, drag or release into a stream of frames. Each entry point first calls
 * advance to bring the springs up to the present, then edits targets, so a change starts from the
 * current position and speed. While a frame source exists, its tick advances and publishes, and
 * pause drops the source once the springs and the handoff are at rest. An empty
 * m_lastStepTimestamp means that time stands still and advance does nothing. Publishing also
 * clears the panel layers after a close and reduces them to one after a finished handoff.
 */
#include "Rendering/Presentation/DockPresentation.h"

#include <QScreen>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace korvel {

namespace {

constexpr double pullLimit = 64;          // points the stretch approaches
constexpr double pullHalfStretch = 100;   // drag distance giving half the limit
constexpr double exchangeKick = 1.6;
constexpr double exchangeKickLimit = 2.2;
constexpr double incomingOffset = 22;     // points, incoming panel's start offset
constexpr double outgoingOffset = 18;     // points, outgoing panel's end offset
constexpr double exchangeMinimumExpansion = 0.04;
constexpr double invisibleOpacity = 0.001;

void writeToStandardError(const QByteArray& text)
{
    std::fwrite(text.constData(), 1, std::size_t(text.size()), stderr);
    std::fflush(stderr);
}

} // namespace

DockPresentation::DockPresentation(QObject* parent) : DockPresentation(Environment{}, parent) {}

DockPresentation::DockPresentation(Environment environment, QObject* parent)
    : QObject(parent), m_environment(std::move(environment))
{
    if (!m_environment.writeStatistics)
        m_environment.writeStatistics = writeToStandardError;
}

DockPresentation::~DockPresentation() = default;

double DockPresentation::now() const { return toSeconds(m_environment.clock->uptime()); }

bool DockPresentation::reducesMotion() const
{
    // An empty query counts as motion allowed.
    return m_environment.reducesMotion && m_environment.reducesMotion();
}

void DockPresentation::attach(QWindow* window)
{
    advance(now());
    // The catch-up step may have settled the pull, and the tick that would have run its completion
    // is about to be dropped with the old source.
    if (m_pull.isSettled())
        runPullCompletion();
    m_frameSource.reset();
    m_window = window;
    if (isSettled()) {
        // Without this, the next start would count the whole time at rest as one step.
        m_lastStepTimestamp.reset();
        return;
    }
    // The weak pointer turns a frame delivered after destruction into a no-op.
    QPointer<DockPresentation> self(this);
    m_frameSource = m_environment.frames->start(window, [self] {
        if (self)
            self->tick();
    });
    if (!m_frameSource) {
        m_lastStepTimestamp.reset();
        finishPullWithoutFrames();
        return;
    }
    // A timestamp that is already running is kept, so moving to another window continues the
    // motion; one is set only when starting from rest.
    if (!m_lastStepTimestamp)
        m_lastStepTimestamp = now();
}

void DockPresentation::move(bool revealed, const std::optional<DockPanelModule>& module, double sourceY,
                            bool peeking, QSizeF peekSize, double panelWidth)
{
    advance(now());

    if (peeking) {
        // A fully hidden peek takes its size at once, so it does not grow from the size of the
        // previous peek; a visible one animates to the new size.
        if (m_peek.isSettled() && m_peek.value == 0) {
            m_peekWidth.snap(peekSize.width());
            m_peekHeight.snap(peekSize.height());
        } else {
            m_peekWidth.target = peekSize.width();
            m_peekHeight.target = peekSize.height();
        }
    }

    const bool opensPanel = revealed && module;
    if (opensPanel) {
        // With no panel shown, its geometry jumps into place and only the expansion animates. A
        // panel still closing keeps its ID until publish clears it, so reopening then animates
        // from the current geometry.
        if (m_displayedID.isNull()) {
            m_width.snap(panelWidth);
            m_height.snap(module->panelHeight);
            m_source.snap(sourceY);
        }
        // The old source target is needed to tell the direction, so this must run before the
        // target is overwritten below. A source further down or level gives 1, one further up
        // gives -1.
        if (m_displayedID != module->id)
            transition(module->id, sourceY >= m_source.target ? 1 : -1);
        setDisplayedID(module->id);
        m_width.target = panelWidth;
        m_height.target = module->panelHeight;
        m_source.target = sourceY;
    }

    m_reveal.target = revealed ? 1 : 0;
    m_peek.target = peeking ? 1 : 0;
    m_expansion.target = opensPanel ? 1 : 0;

    if (reducesMotion()) {
        for (DockSpring* spring :
             {&m_reveal, &m_peek, &m_peekWidth, &m_peekHeight, &m_expansion, &m_width, &m_height, &m_source})
            spring->snap(spring->target);
        // Reduced motion ends every movement here, including a pull in progress, so its waiting
        // completion is run as well once the final frame is out.
        m_exchange.snap(0);
        m_pull.snap(0);
        m_handoffElapsed = dockHandoffDuration;
        publish();
        runPullCompletion();
        pause();
        return;
    }

    // Starts frames only if something has to move. Without a window the targets just wait for the
    // next attach.
    if (!m_frameSource && m_window && !isSettled())
        attach(m_window);
}

void DockPresentation::updatePull(double distance, double at)
{
    advance(now());
    // A new drag cancels the completion of an earlier release, which then never runs.
    m_pullCompletion = nullptr;
    m_pullY = at;
    // Infinity would make the quotient below NaN, so non-finite distances count as 0, as do drags
    // in the other direction.
    const double dragged = std::isfinite(distance) ? std::max(distance, 0.0) : 0.0;
    // The stretch grows ever more slowly towards the limit: a drag of 100 gives 64 * 100 / 200 =
    // 32, and 300 gives 64 * 300 / 400 = 48.
    const double stretched = reducesMotion() ? 0 : pullLimit * dragged / (dragged + pullHalfStretch);
    // Snapping moves the target along with the value, so the spring does not pull back while the
    // drag lasts.
    m_pull.snap(stretched);
    publish();
}

void DockPresentation::releasePull(std::function<void()> completion)
{
    advance(now());
    m_pullCompletion = std::move(completion);
    m_pull.target = 0;
    // With a window and some stretch left, the completion is left to tick, or to attach if frames
    // cannot start. Otherwise the pull ends and the completion runs before this returns.
    if (!reducesMotion() && !m_pull.isSettled() && m_window) {
        if (!m_frameSource && !isSettled())
            attach(m_window);
        return;
    }
    m_pull.snap(0);
    publish();
    runPullCompletion();
}

void DockPresentation::advance(double time)
{
    // The negated comparison also rejects a NaN time, besides equal and earlier ones.
    if (!m_lastStepTimestamp || !(time > *m_lastStepTimestamp))
        return;
    const double dt = time - *m_lastStepTimestamp;
    m_lastStepTimestamp = time;
    for (DockSpring* spring : {&m_reveal, &m_peek, &m_peekWidth, &m_peekHeight, &m_expansion, &m_width,
                               &m_height, &m_source, &m_exchange, &m_pull})
        spring->step(dt);
    // The cap makes the published handoff end at exactly 1, however long the last step was.
    m_handoffElapsed = std::min(m_handoffElapsed + dt, dockHandoffDuration);
    publish();
}

bool DockPresentation::isSettled() const
{
    for (const DockSpring* spring : {&m_reveal, &m_peek, &m_peekWidth, &m_peekHeight, &m_expansion, &m_width,
                                     &m_height, &m_source, &m_exchange, &m_pull})
        if (!spring->isSettled())
            return false;
    return m_handoffElapsed >= dockHandoffDuration;
}

bool DockPresentation::isVisiblyMoving() const
{
    // These limits are coarser than the spring tolerances, so the barely visible end of a movement
    // does not count as moving in the profile.
    const auto apart = [](const DockSpring& spring, double limit) {
        return std::abs(spring.value - spring.target) > limit;
    };
    return apart(m_reveal, 0.01) || apart(m_peek, 0.01) || apart(m_expansion, 0.01) || apart(m_height, 0.5)
        || apart(m_source, 0.5) || apart(m_pull, 0.5);
}

void DockPresentation::transition(const QString& id, double direction)
{
    const DockPanelLayers& current = m_content.layers();
    // With no panel on screen, or one hardly expanded, there is nothing to fade from, so the new
    // panel is shown at rest.
    if (current.isEmpty() || !(m_expansion.value > exchangeMinimumExpansion) || reducesMotion()) {
        m_content.setLayers({DockPanelLayer::resting(id)});
        m_handoffElapsed = dockHandoffDuration;
        m_exchange.snap(0);
        return;
    }

    // Progress comes from the last published frame, so the new curves start from what observers
    // were last given.
    const double progress = std::clamp(m_frame.handoff, 0.0, 1.0);
    DockPanelLayers layers;
    bool hasIncoming = false;
    for (const DockPanelLayer& layer : current) {
        const double opacity = layer.opacity(progress);
        const bool incoming = layer.id == id;
        // Layers that have faded out are dropped, so quick repeated exchanges do not pile them up.
        // The requested one is kept even at 0, because it is about to fade back in.
        if (opacity <= invisibleOpacity && !incoming)
            continue;
        // Slopes are per unit of progress and layers store rates per second: a slope of 0.8
        // becomes 0.8 / 0.32 = 2.5.
        double opacityVelocity = layer.opacitySlope(progress) / dockHandoffDuration;
        // At a limit, the unclamped curve may still be heading outwards. Carrying that speed over
        // would hold the opacity at the limit for longer.
        if ((opacityVelocity > 0 && opacity >= 1) || (opacityVelocity < 0 && opacity <= 0))
            opacityVelocity = 0;
        layers.append({layer.id, opacity, incoming ? 1.0 : 0.0, layer.offset(progress),
                       incoming ? 0.0 : -outgoingOffset * direction, opacityVelocity,
                       layer.offsetSlope(progress) / dockHandoffDuration});
        hasIncoming = hasIncoming || incoming;
    }
    // A panel not yet among the layers enters from the side its source lies on, while the others
    // leave towards the opposite side.
    if (!hasIncoming)
        layers.append({id, 0, 1, incomingOffset * direction, 0, 0, 0});

    // Progress returns to 0 before the new layers are set, because their curves begin there; at
    // the old progress they would appear part way along.
    m_handoffElapsed = 0;
    m_frame.handoff = 0;
    emit frameChanged();
    m_content.setLayers(std::move(layers));
    // Each exchange adds a backward kick to a spring whose target stays 0. From rest the velocity
    // becomes -1.6; a second kick at once would give -3.2 and is held at -2.2.
    m_exchange.velocity = std::max(m_exchange.velocity - exchangeKick, -exchangeKickLimit);
}

void DockPresentation::publish()
{
    m_frame = {m_reveal.value,
               m_peek.value,
               m_peekWidth.value,
               m_peekHeight.value,
               m_expansion.value,
               m_width.value,
               m_height.value,
               m_source.value,
               m_handoffElapsed / dockHandoffDuration,
               m_exchange.value,
               m_pull.value,
               m_pullY};
    emit frameChanged();

    // The ID and layers outlive the close request until the expansion has settled at 0, so the
    // panel stays drawn while it shrinks.
    if (m_expansion.target == 0 && m_expansion.isSettled()) {
        setDisplayedID({});
        m_content.setLayers({});
    } else if (m_handoffElapsed >= dockHandoffDuration && m_content.layers().size() >= 2
               && !m_displayedID.isNull()) {
        m_content.setLayers({DockPanelLayer::resting(m_displayedID)});
    }
}

void DockPresentation::pause()
{
    // The rate must be read before the source is released on the next line.
    const double requestedRate = m_frameSource ? m_frameSource->preferredRate() : 0;
    m_frameSource.reset();
    m_lastStepTimestamp.reset();
    if (m_environment.profiling) {
        const QByteArray text =
            m_profile.report(screenFrameRate(m_window ? m_window->screen() : nullptr), requestedRate);
        if (!text.isEmpty())
            m_environment.writeStatistics(text);
    }
    m_profile.reset();
}

void DockPresentation::tick()
{
    const double time = now();
    if (m_environment.profiling)
        m_profile.record(time, isVisiblyMoving());
    advance(time);
    if (m_pull.isSettled()) {
        // The completion may delete this object, so no member is touched afterwards until the weak
        // pointer has been checked. It may also start new motion, which is why rest is tested
        // last.
        QPointer<DockPresentation> self(this);
        runPullCompletion();
        if (!self)
            return;
    }
    if (isSettled())
        pause();
}

void DockPresentation::setDisplayedID(const QString& id)
{
    // Qt treats a null and an empty string as equal, but here null means no panel, so that
    // difference is compared separately.
    if (id == m_displayedID && id.isNull() == m_displayedID.isNull())
        return;
    m_displayedID = id;
    emit displayedIDChanged();
}

void DockPresentation::runPullCompletion()
{
    // The member is emptied before the call, so the completion runs at most once and may itself
    // store a new one through releasePull.
    if (auto completion = std::exchange(m_pullCompletion, nullptr))
        completion();
}

// Without frames the pull would stay stretched and its completion would never run,
// leaving the rail stuck mid-gesture: settle it at once, as reduced motion does.
void DockPresentation::finishPullWithoutFrames()
{
    if (m_pull.isSettled())
        return;
    m_pull.snap(m_pull.target);
    publish();
    runPullCompletion();
}

} // namespace korvel

#include "moc_DockPresentation.cpp"
