/*
 * Computes rectangles, offsets and mask heights without keeping any state. The highlight functions
 * take an animated position and widen the shape while it travels between its resting places. The
 * plate and section functions work from measured frames; a slot without one collapses onto the
 * bottom edge of slot 0, with no height. The class at the end passes the highlights and the
 * content motion on to QML.
 */
#include "Rendering/Design/WindowStyle/KorvelSettingsGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace korvel {

namespace settings_geometry {

namespace {
// A hump that is 0 at rest on either segment and 1 halfway; an overshoot past 1 keeps the
// bulge of 1 and an undershoot below 0 has none.
double clampedWave(double position)
{
    return position >= 0 ? std::sin(std::min(position, 1.0) * std::numbers::pi) : 0;
}
} // namespace

QRectF segmentRect(QSizeF size, double position)
{
    const double segment = (size.width() - 4) * 0.5;
    const double bulge = clampedWave(position) * 7;
    // Half the bulge is taken off the left, so the stretch stays centred. At width 104 the segment
    // is 50: position 0.5 gives x 23.5 and width 57, position 1 gives x 52 and width 50.
    return {position * segment + 2 - bulge * 0.5, 2, segment + bulge, size.height() - 4};
}

QRectF thumbRect(QSizeF size, double position)
{
    const double wave = clampedWave(position);
    const double width = 12 + 3.5 * wave;
    const double height = 12 - 0.8 * wave;
    // The travel is the width less the 12 point thumb and a 2 point margin at each end. Halfway
    // the thumb is 15.5 by 11.2, still centred on its path.
    return {position * (size.width() - 16) + 2 - (width - 12) * 0.5, (size.height() - height) * 0.5, width, height};
}

QRectF tabHighlightRect(QSizeF size, double position, int count)
{
    // A count of 0 would otherwise divide by zero below.
    const int n = std::max(count, 1);
    const double tab = (size.width() - 6 - (n - 1) * 2) / n;
    // The sine is 0 at every whole index and negative between tabs 1 and 2, hence the absolute
    // value. A move across several tabs swells once per tab crossed.
    const double bulge = std::abs(std::sin(position * std::numbers::pi)) * 9;
    return {position * (tab + 2) + 3 - bulge * 0.5, 3, tab + bulge, size.height() - 6};
}

QRectF plateRect(const std::map<int, QRectF>& frames, int slot)
{
    if (const auto found = frames.find(slot); found != frames.end())
        return found->second;
    const auto first = frames.find(0);
    if (first == frames.end())
        return {28, 0, 0, 0};
    return {first->second.left(), first->second.bottom(), first->second.width(), 0};
}

ContentMotion contentMotion(bool active, double direction, int slot, bool reducesMotion)
{
    // The default motion is scale 1 and offset 0, so reduced motion leaves inactive content in
    // place too.
    if (active || reducesMotion)
        return {};
    // Later slots start lower: with direction 1, slot 0 is offset by (10, 5) and slot 2 by (10,
    // 15).
    return {{0.985, 0.95}, {direction * 10, (slot + 1) * 5.0}};
}

double sectionOffset(const KorvelSettingsSurfaceFrames& frames, const QString& selected, const QString& owner,
                     int slot)
{
    const auto own = frames.find({owner, slot});
    if (own == frames.end())
        return 0;
    // An owner's group at y 100 whose counterpart lies at y 60 moves by -40, which puts their tops
    // together.
    if (const auto target = frames.find({selected, slot}); target != frames.end())
        return target->second.top() - own->second.top();
    // The selected page has no such group, so this one heads for the edge where plateRect
    // collapses its plate.
    if (const auto first = frames.find({selected, 0}); first != frames.end())
        return first->second.bottom() - own->second.top();
    return 0;
}

std::optional<double> sectionHeight(const KorvelSettingsSurfaceFrames& frames, const QString& selected, int slot)
{
    if (frames.empty())
        return std::nullopt;
    const auto target = frames.find({selected, slot});
    // A height of 0 masks the group completely, unlike the empty result above, which leaves it
    // unclipped.
    return target == frames.end() ? 0 : target->second.height();
}

} // namespace settings_geometry

QRectF KorvelSettingsGeometry::segmentRect(double width, double height, double position) const
{
    return settings_geometry::segmentRect({width, height}, position);
}

QRectF KorvelSettingsGeometry::thumbRect(double width, double height, double position) const
{
    return settings_geometry::thumbRect({width, height}, position);
}

QRectF KorvelSettingsGeometry::tabHighlightRect(double width, double height, double position, int count) const
{
    return settings_geometry::tabHighlightRect({width, height}, position, count);
}

QVariantMap KorvelSettingsGeometry::contentMotion(bool active, double direction, int slot, bool reducesMotion) const
{
    const auto motion = settings_geometry::contentMotion(active, direction, slot, reducesMotion);
    return {{QStringLiteral("scaleX"), motion.scale.width()},
            {QStringLiteral("scaleY"), motion.scale.height()},
            {QStringLiteral("x"), motion.offset.x()},
            {QStringLiteral("y"), motion.offset.y()}};
}

} // namespace korvel

#include "moc_KorvelSettingsGeometry.cpp"
