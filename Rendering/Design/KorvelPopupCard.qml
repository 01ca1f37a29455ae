import QtQuick

// The dark card behind Korvel's tooltip and menus: nearly opaque, with a hairline border, so
// it reads the same over the rail's panels and over any window or desktop behind them.
Rectangle {
    radius: 10
    color: Qt.rgba(0.09, 0.085, 0.08, 0.97)
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.12)
}
