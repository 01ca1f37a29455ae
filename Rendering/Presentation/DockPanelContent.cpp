/*
 * Stores the panel layers and emits the change signal after the new list is in place.
 */
#include "Rendering/Presentation/DockPanelContent.h"

namespace korvel {

void DockPanelContent::setLayers(DockPanelLayers layers)
{
    if (layers == m_layers)
        return;
    m_layers = std::move(layers);
    emit layersChanged();
}

} // namespace korvel

#include "moc_DockPanelContent.cpp"
