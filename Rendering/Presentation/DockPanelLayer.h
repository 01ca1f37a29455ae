#pragma once
// One module panel in a cross-fade between modules: its opacity and offset follow
// cubic Hermite curves over the handoff, starting at a given speed and ending at rest.

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>

namespace korvel {

inline constexpr double dockHandoffDuration = 0.32; // seconds

struct DockPanelLayer {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)

public:
    QString id;
    double startOpacity = 1;
    double targetOpacity = 1;
    double startOffset = 0;
    double targetOffset = 0;
    double startOpacityVelocity = 0; // per second, at progress 0
    double startOffsetVelocity = 0;  // points per second, at progress 0

    // A layer shown at rest: fully opaque, in place.
    static DockPanelLayer resting(const QString& id) { return {id, 1, 1, 0, 0, 0, 0}; }

    // Opacity at handoff progress p, clamped to 0…1.
    Q_INVOKABLE double opacity(double progress) const;
    // Vertical offset in points at handoff progress p.
    Q_INVOKABLE double offset(double progress) const;
    // Rates per unit of progress (not per second) of the unclamped curves.
    double opacitySlope(double progress) const;
    double offsetSlope(double progress) const;

    friend bool operator==(const DockPanelLayer&, const DockPanelLayer&) = default;
};

using DockPanelLayers = QList<DockPanelLayer>;

} // namespace korvel

Q_DECLARE_METATYPE(korvel::DockPanelLayer)
