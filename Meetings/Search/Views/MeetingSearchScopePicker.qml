import QtQuick
import Korvel.Rendering.Design

// The scope segments of the search window: All, Notes, Actions, Transcript, with a
// highlight that slides to the chosen one. Tab reaches the chosen segment; left and right
// arrows move the choice and the focus one segment, and are taken even at the ends.
Item {
    id: root
    property QtObject filters // MeetingSearchFiltersModel
    readonly property int count: filters ? filters.scopes.count : 4
    readonly property color accent: KorvelSettingsTheme.accent

    implicitHeight: 35
    Accessible.role: Accessible.PageTabList
    Accessible.name: qsTr("Search source")

    KorvelSettingsGlassSurface { anchors.fill: parent; radius: height / 2 }
    Rectangle { anchors.fill: parent; radius: height / 2; color: Tokens.glassControlShade }
    KorvelSettingsTabSurface {
        anchors.fill: parent
        count: root.count
        position: root.filters ? root.filters.scopeIndex : 0
        Behavior on position { enabled: !Tokens.reducesMotion; KorvelSettingsSpring { spring: "selection" } }
    }

    Row {
        id: segments
        x: 3; y: 3
        width: root.width - 6
        height: root.height - 6
        spacing: 2
        Repeater {
            id: repeater
            model: root.filters ? root.filters.scopes : null
            KorvelSettingsPressStyle {
                id: segment
                required property string name
                required property string title
                required property string symbol
                required property int index
                readonly property bool isSelection: root.filters && root.filters.scopeIndex === index
                objectName: "scope-" + segment.name
                width: (segments.width - (root.count - 1) * segments.spacing) / root.count
                height: 29
                focusPolicy: isSelection ? Qt.StrongFocus : Qt.NoFocus
                Accessible.role: Accessible.PageTab
                Accessible.name: segment.title
                Accessible.selected: isSelection
                onClicked: root.filters.chooseScope(index)
                Keys.onLeftPressed: root.move(-1)
                Keys.onRightPressed: root.move(1)
                contentItem: Item {
                    implicitHeight: 29
                    Row {
                        anchors.centerIn: parent
                        spacing: 6
                        SymbolIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 10; height: 10; pointSize: 10
                            name: segment.symbol
                            color: segment.isSelection ? root.accent : Tokens.dockSecondary
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: segment.title
                            font.pixelSize: 11
                            font.weight: Font.Medium
                            color: segment.isSelection ? root.accent : Tokens.dockSecondary
                        }
                    }
                }
            }
        }
    }

    function move(step) {
        const index = root.filters.moveScope(step)
        const item = repeater.itemAt(index)
        if (item)
            item.forceActiveFocus()
    }
}
