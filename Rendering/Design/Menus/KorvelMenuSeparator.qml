import QtQuick
import QtQuick.Templates as T

// The hairline between groups of a KorvelMenu.
T.MenuSeparator {
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    padding: 5
    leftPadding: 8
    rightPadding: 8
    contentItem: Rectangle {
        implicitWidth: 150
        implicitHeight: 1
        color: Qt.rgba(1, 1, 1, 0.16)
    }
}
