/*
 * Gives QML the design's colours, spring settings, durations and accessibility choices through one
 * object. Fixed values are fetched from the colour and motion tokens on each call, and the colour
 * helpers return a new colour without touching their argument. The accessibility answers are not
 * stored: the notifier's signal is passed on, and whoever hears it reads them again.
 */
#include "Rendering/Design/Tokens/DesignTokens.h"

#include "Rendering/Design/Tokens/DockColors.h"
#include "Rendering/Design/Tokens/MotionCurve.h"
#include "Rendering/Presentation/AccessibilitySettingsNotifier.h"
#include "Rendering/Presentation/ReducedMotion.h"
#include "Rendering/Presentation/ReducedTransparency.h"

namespace korvel {

namespace {
// Rounds to the nearest millisecond instead of cutting off: 0.2346 s gives 235, not 234.
int milliseconds(double seconds) { return int(std::lround(seconds * 1000)); }
} // namespace

DesignTokens::DesignTokens(QObject* parent) : QObject(parent)
{
    // Passes the signal straight on as this object's own. Qt drops the connection when either
    // object is destroyed.
    connect(&AccessibilitySettingsNotifier::shared(), &AccessibilitySettingsNotifier::changed, this,
            &DesignTokens::accessibilityChanged);
}

QColor DesignTokens::dockText() const { return Color::dockText(); }
QColor DesignTokens::dockSecondary() const { return Color::dockSecondary(); }
QColor DesignTokens::dockSurface() const { return Color::dockSurface(); }
QColor DesignTokens::dockCoral() const { return Color::dockCoral(); }
QColor DesignTokens::dockMint() const { return Color::dockMint(); }
QColor DesignTokens::dockLavender() const { return Color::dockLavender(); }
QColor DesignTokens::dockBlue() const { return Color::dockBlue(); }
QColor DesignTokens::dockYellow() const { return Color::dockYellow(); }
QColor DesignTokens::recordingRed() const { return QColor(0xe0, 0x1b, 0x24); }

// The namespace is needed: inside this class the bare name means the method itself, which would
// call itself without end.
QColor DesignTokens::contrastingText(const QColor& color) const { return korvel::contrastingText(color); }

QColor DesignTokens::withOpacity(const QColor& color, double factor) const
{
    QColor result = color;
    // Scales the alpha the colour already has: 0.5 with a factor of 0.5 gives 0.25, where
    // `withAlpha` would give 0.5.
    result.setAlphaF(float(std::clamp(color.alphaF() * factor, 0.0, 1.0)));
    return result;
}

QColor DesignTokens::withAlpha(const QColor& color, double alpha) const
{
    QColor result = color;
    result.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return result;
}

QColor DesignTokens::mix(const QColor& from, const QColor& to, double amount) const
{
    // Moves in a straight line from `a` to `b`: from 0.2 to 0.6 with an amount of 0.25 gives 0.3.
    // The amount is not clamped, so callers keep it between 0 and 1.
    const auto channel = [amount](float a, float b) { return float(a + (double(b) - a) * amount); };
    return QColor::fromRgbF(channel(from.redF(), to.redF()), channel(from.greenF(), to.greenF()),
                            channel(from.blueF(), to.blueF()), channel(from.alphaF(), to.alphaF()));
}

QColor DesignTokens::grey(double level) const { return QColor::fromRgbF(float(level), float(level), float(level), 1); }

// Stiffness and damping describe one spring together, so each pair of methods has to read the same
// motion token.
double DesignTokens::settleSpring() const { return quickSpringStiffness(motion::settle); }
double DesignTokens::settleDamping() const { return quickSpringDamping(motion::settle); }
int DesignTokens::reducedSettleMilliseconds() const { return milliseconds(motion::reducedSettleSeconds); }
double DesignTokens::calendarPhaseSpring() const { return quickSpringStiffness(motion::calendarPhase); }
double DesignTokens::calendarPhaseDamping() const { return quickSpringDamping(motion::calendarPhase); }
int DesignTokens::calendarProgressMilliseconds() const { return milliseconds(motion::calendarProgressSeconds); }
double DesignTokens::digitRollSpring() const { return quickSpringStiffness(motion::digitRoll); }
double DesignTokens::digitRollDamping() const { return quickSpringDamping(motion::digitRoll); }

bool DesignTokens::reducesMotion() const { return systemReducesMotion(); }
bool DesignTokens::reducesTransparency() const { return systemReducesTransparency(); }

} // namespace korvel

#include "moc_DesignTokens.cpp"
