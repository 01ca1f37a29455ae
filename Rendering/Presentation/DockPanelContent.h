#pragma once
// The module panels a rail shows, in drawing order; more than one only during a handoff.

#include "Rendering/Presentation/DockPanelLayer.h"

#include <QObject>

namespace korvel {

class DockPanelContent : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<korvel::DockPanelLayer> layers READ layers NOTIFY layersChanged)

public:
    using QObject::QObject;

    const DockPanelLayers& layers() const { return m_layers; }
    // Replaces the list; observers hear of it only when it differs.
    void setLayers(DockPanelLayers layers);

signals:
    void layersChanged();

private:
    DockPanelLayers m_layers;
};

} // namespace korvel
