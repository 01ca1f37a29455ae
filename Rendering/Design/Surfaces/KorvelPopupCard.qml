import QtQuick

// The dark card behind Korvel's tooltip, menus and dialogs: opaque to its hairline border, so
// it reads the same over the rail's panels and over any window or desktop behind them, and
// nothing under it shows through.
Rectangle {
    id: card
    radius: 10
    color: Qt.rgba(0.09, 0.085, 0.08, 1)
    border.width: 1
    border.color: Qt.tint(card.color, Qt.rgba(1, 1, 1, 0.12))
}
