import QtQuick
import Korvel.Rendering.Design

// A two-segment picker, 210 × 28: two options over a glass track with a highlight that
// slides (and swells) between them on the control spring. It shows `selectedIndex` and
// holds no copy of it: a click or an arrow key emits activated(index) for the owner to
// store. Left and right select the first and second option and move focus there; Space or
// Return selects the focused one. With `dimsWhenDisabled`, a disabled picker draws at 40 %
// and lets the arrow keys pass on.
FocusScope {
    id: root
    property var titles: []
    property int selectedIndex: 0
    property bool dimsWhenDisabled: true
    property string accessibleLabel
    signal activated(int index)

    implicitWidth: 210
    implicitHeight: 28
    opacity: dimsWhenDisabled && !enabled ? KorvelSettingsTheme.disabledOpacity : 1

    Accessible.role: Accessible.PageTabList
    Accessible.name: accessibleLabel

    function choose(index) {
        root.activated(index)
        options.itemAt(index).forceActiveFocus()
    }

    Keys.onPressed: event => {
        if (event.key !== Qt.Key_Left && event.key !== Qt.Key_Right) {
            event.accepted = false
            return
        }
        root.choose(event.key === Qt.Key_Left ? 0 : 1)
        event.accepted = true
    }

    KorvelSettingsGlassSurface {
        anchors.fill: parent
        radius: 8
    }
    Item {
        id: highlightSpace
        anchors.fill: parent
        property real position: root.selectedIndex
        Behavior on position { enabled: !Tokens.reducesMotion; KorvelSettingsSpring { spring: "control" } }
        readonly property rect highlight: KorvelSettingsGeometry.segmentRect(width, height, position)
        KorvelSettingsGlassSurface {
            objectName: "segmentHighlight"
            x: highlightSpace.highlight.x
            y: highlightSpace.highlight.y
            width: highlightSpace.highlight.width
            height: highlightSpace.highlight.height
            radius: 6
            selected: true
        }
    }

    Row {
        anchors.fill: parent
        anchors.margins: 2
        Repeater {
            id: options
            model: root.titles
            delegate: Item {
                id: option
                required property int index
                required property string modelData
                readonly property bool selected: index === root.selectedIndex
                width: (root.width - 4) / Math.max(options.count, 1)
                height: 24
                activeFocusOnTab: true
                objectName: "segmentOption"

                Accessible.role: Accessible.PageTab
                Accessible.name: modelData
                Accessible.selected: selected
                Accessible.description: selected ? qsTr("Selected") : ""
                Accessible.onPressAction: root.activated(index)

                Text {
                    anchors.centerIn: parent
                    text: option.modelData
                    font.pixelSize: 11 // whole pixels only; 10.5 rounds up
                    font.weight: Font.Medium
                    color: option.selected ? KorvelSettingsTheme.accent : Tokens.dockSecondary
                    elide: Text.ElideNone
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: root.activated(option.index)
                }
                Keys.onSpacePressed: root.activated(index)
                Keys.onReturnPressed: root.activated(index)
                Keys.onEnterPressed: root.activated(index)
                FocusRing {
                    radius: 6
                    inset: 0
                }
            }
        }
    }
}
