import QtQuick
import QtQuick.Controls
import Korvel.Rendering.Design

// A filter menu of the scope row (topic or person): a 132 × 35 capsule with the symbol, the
// chosen entry or the "no selection" text, and a chevron; the menu lists that text first,
// then the options. `chosen` gives the option's position, 0 for none.
KorvelSettingsPressStyle {
    id: root
    property color accent
    property string title
    property string symbol
    property string label
    property bool selected: false
    property var options: []
    property string help
    signal chosen(int index)

    ToolTip.visible: hovered
    ToolTip.delay: Tokens.helpDelayMilliseconds
    ToolTip.text: help
    onClicked: menu.popup(root, 0, root.height + 4)

    contentItem: Item {
        implicitWidth: 132
        implicitHeight: 35
        KorvelSettingsGlassSurface { anchors.fill: parent; radius: height / 2; selected: root.selected }
        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: root.selected ? Tokens.withAlpha(root.accent, Tokens.accentBadgeAlpha) : Tokens.glassControlShade
        }
        SymbolIcon {
            id: icon
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 10; height: 10; pointSize: 10
            name: root.symbol
            color: root.selected ? root.accent : Tokens.dockSecondary
        }
        Text {
            x: icon.x + icon.width + 7
            width: chevron.x - 7 - x
            anchors.verticalCenter: parent.verticalCenter
            text: root.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 11
            font.weight: Font.Medium
            color: root.selected ? root.accent : Tokens.dockSecondary
        }
        SymbolIcon {
            id: chevron
            x: parent.width - 12 - width
            anchors.verticalCenter: parent.verticalCenter
            width: 8; height: 8; pointSize: 8
            name: "chevron.down"
            color: root.selected ? root.accent : Tokens.dockSecondary
        }
    }

    KorvelMenu {
        id: menu
        title: root.title
        Instantiator {
            model: root.options
            delegate: KorvelMenuItem {
                required property string modelData
                required property int index
                text: modelData
                checkable: true
                checked: index === 0 ? !root.selected : root.selected && modelData === root.label
                onTriggered: root.chosen(index)
            }
            onObjectAdded: (index, object) => menu.insertItem(index, object)
            onObjectRemoved: (index, object) => menu.removeItem(object)
        }
    }
}
