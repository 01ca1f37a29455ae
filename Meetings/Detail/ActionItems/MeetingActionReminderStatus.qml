import QtQuick
import QtQuick.Controls
import Korvel.Rendering.Design

// An action item's reminder: "Remind me" or "Remind me again" as an add button in the accent
// colour, else how its linked reminder stands, in the secondary colour with its help text.
Item {
    id: root
    property string text
    property string symbol
    property string help
    // The add button; otherwise a label.
    property bool offersAdd
    readonly property color accent: Korvlet.accent
    signal add()

    implicitWidth: offersAdd ? addButton.implicitWidth : label.implicitWidth
    implicitHeight: offersAdd ? addButton.implicitHeight : label.implicitHeight

    component Face: Row {
        property color tint
        spacing: 3
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            width: 8; height: 8; pointSize: 8
            name: root.symbol
            color: parent.tint
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            font.pixelSize: 10; font.weight: Font.Medium
            color: parent.tint
        }
    }

    KorvelButton {
        id: addButton
        objectName: "remindButton"
        visible: root.offersAdd
        Accessible.name: root.text
        onClicked: root.add()
        contentItem: Face { tint: root.accent }
    }
    Face {
        id: label
        objectName: "reminderStatusLabel"
        visible: !root.offersAdd
        tint: Tokens.dockSecondary
        Accessible.role: Accessible.StaticText
        Accessible.name: root.text
        Accessible.description: root.help
        HoverHandler { id: hover }
        ToolTip.visible: hover.hovered && root.help.length > 0
        ToolTip.text: root.help
        ToolTip.delay: Tokens.helpDelayMilliseconds
    }
}
