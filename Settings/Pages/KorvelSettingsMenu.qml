import QtQuick
import QtQuick.Controls
import Korvel.Rendering.Design

// A menu-style picker in the small control size: the chosen option's title and a chevron at
// the trailing edge of its frame; a click opens the options, a check beside the chosen one.
// It holds no copy of the choice: picking emits picked() for the owner to store.
// `options` are maps of `value` and `title`; `fallbackTitle` shows while no option is chosen.
KorvelSettingsPressStyle {
    id: menuButton
    property var options: []
    property string current
    property string fallbackTitle
    property string accessibleLabel
    signal picked(string value)

    readonly property string currentTitle: {
        for (const option of options)
            if (option.value === current)
                return option.title
        return fallbackTitle
    }

    implicitHeight: 24
    Accessible.role: Accessible.ComboBox
    Accessible.name: accessibleLabel
    Accessible.description: currentTitle

    contentItem: Item {
        implicitWidth: label.implicitWidth + 4 + chevrons.width
        implicitHeight: 24
        Text {
            id: label
            objectName: "menuTitle"
            anchors.right: chevrons.left
            anchors.rightMargin: 5
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, parent.width - chevrons.width - 5)
            text: menuButton.currentTitle
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignRight
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 11
            color: Tokens.dockText
        }
        SymbolIcon {
            id: chevrons
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 9; height: 9
            name: "chevron.right"
            rotation: 90
            pointSize: 8
            color: Tokens.dockSecondary
        }
    }
    onClicked: menu.popup(menuButton, 0, menuButton.height)

    KorvelMenu {
        id: menu
        objectName: "settingsMenuPopup"
        background: Rectangle {
            implicitWidth: 180
            radius: 8
            color: KorvelSettingsTheme.opaqueSurface
            border.width: 0.75
            border.color: KorvelSettingsTheme.border
        }
        Repeater {
            model: menuButton.options
            KorvelMenuItem {
                id: item
                required property var modelData
                objectName: "settingsMenuItem"
                text: modelData.title
                checkable: true
                checked: modelData.value === menuButton.current
                onTriggered: menuButton.picked(modelData.value)
                indicator: SymbolIcon {
                    x: 8
                    anchors.verticalCenter: parent.verticalCenter
                    width: 10; height: 10
                    visible: item.checked
                    name: "checkmark"
                    pointSize: 9
                    color: KorvelSettingsTheme.accent
                }
                contentItem: Text {
                    leftPadding: 14
                    text: item.text
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    color: Tokens.dockText
                    verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle {
                    radius: 5
                    color: item.highlighted ? Tokens.withOpacity(KorvelSettingsTheme.accent, Tokens.menuHighlightAlpha) : "transparent"
                }
            }
        }
    }
}
