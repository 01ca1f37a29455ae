#pragma once
// What the permission helper's view shows, published by its controller.

#include <QObject>

namespace korvel {

class KorvelAccessibilityState final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isGranted READ isGranted NOTIFY isGrantedChanged)
    Q_PROPERTY(bool isVisible READ isVisible NOTIFY isVisibleChanged)
    Q_PROPERTY(bool settingsOpened READ settingsOpened NOTIFY settingsOpenedChanged)
    Q_PROPERTY(double dragDirection READ dragDirection NOTIFY dragDirectionChanged)
public:
    using QObject::QObject;

    // The session has seen the permission granted.
    bool isGranted() const { return m_isGranted; }
    // The panel's content is shown.
    bool isVisible() const { return m_isVisible; }
    // The last attempt to open the settings succeeded.
    bool settingsOpened() const { return m_settingsOpened; }
    // −1 when the panel stands right of what it is placed beside (drag leftwards), else +1.
    double dragDirection() const { return m_dragDirection; }

    void setGranted(bool value);
    void setVisible(bool value);
    void setSettingsOpened(bool value);
    void setDragDirection(double value);

signals:
    void isGrantedChanged();
    void isVisibleChanged();
    void settingsOpenedChanged();
    void dragDirectionChanged();

private:
    bool m_isGranted = false;
    bool m_isVisible = false;
    bool m_settingsOpened = true;
    double m_dragDirection = -1;
};

} // namespace korvel
