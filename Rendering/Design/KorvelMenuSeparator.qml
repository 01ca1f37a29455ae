import QtQuick
import QtQuick.Templates as T

// The hairline between groups of a KorvelMenu.
T.MenuSeparator {
    padding: 4
    leftPadding: 10
    rightPadding: 10
    contentItem: Rectangle {
        implicitWidth: 150
        implicitHeight: 1
        color: Qt.rgba(1, 1, 1, 0.1)
    }
}
