/*
 * Holds four values that a view binds to and announces their changes. Each setter returns early
 * when nothing changes, which stops needless updates, and otherwise stores before it emits, so a
 * slot that reads the property back sees the new value.
 */
#include "Permissions/KorvelAccessibilityState.h"

namespace korvel {

void KorvelAccessibilityState::setGranted(bool value)
{
    if (value == m_isGranted)
        return;
    m_isGranted = value;
    emit isGrantedChanged();
}

void KorvelAccessibilityState::setVisible(bool value)
{
    if (value == m_isVisible)
        return;
    m_isVisible = value;
    emit isVisibleChanged();
}

void KorvelAccessibilityState::setSettingsOpened(bool value)
{
    if (value == m_settingsOpened)
        return;
    m_settingsOpened = value;
    emit settingsOpenedChanged();
}

void KorvelAccessibilityState::setDragDirection(double value)
{
    if (value == m_dragDirection)
        return;
    m_dragDirection = value;
    emit dragDirectionChanged();
}

} // namespace korvel

#include "moc_KorvelAccessibilityState.cpp"
