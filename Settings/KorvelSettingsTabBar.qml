import QtQuick
import Korvel.Rendering.Design
import Korvel.Settings

// The tab row: one tab per page (symbol and title) on a glass capsule track, with the
// selected tab under a highlight that springs, and swells, from tab to tab. Tab reaches the
// selected tab alone; Left and Right select the tab beside it, round the ends.
Item {
    id: bar
    required property KorvelSettingsController controller
    implicitHeight: 36
    height: 36

    readonly property int count: controller.pages.length
    property real position: controller.pageIndex
    Behavior on position { enabled: !Tokens.reducesMotion; KorvelSettingsSpring { spring: "selection" } }

    function focusCurrentTab() {
        const tab = tabRepeater.itemAt(controller.pageIndex)
        if (tab)
            tab.forceActiveFocus(Qt.TabFocusReason)
    }

    KorvelSettingsGlassSurface {
        anchors.fill: parent
        radius: height / 2
    }
    KorvelSettingsTabSurface {
        anchors.fill: parent
        position: bar.position
        count: bar.count
    }

    Row {
        x: 3
        y: 3
        spacing: 2
        Accessible.role: Accessible.PageTabList
        Repeater {
            id: tabRepeater
            model: bar.controller.pages
            delegate: KorvelSettingsPressStyle {
                id: tab
                required property int index
                required property string modelData
                readonly property bool current: bar.controller.pageIndex === index
                objectName: "settingsTab"
                width: (bar.width - 6 - (bar.count - 1) * 2) / bar.count
                height: 30
                focusPolicy: current ? Qt.TabFocus : Qt.NoFocus
                focusInset: 0
                focusRadius: height / 2
                onClicked: bar.controller.select(modelData)
                Keys.onLeftPressed: { bar.controller.selectAdjacent(-1); bar.focusCurrentTab() }
                Keys.onRightPressed: { bar.controller.selectAdjacent(1); bar.focusCurrentTab() }

                Accessible.role: Accessible.PageTab
                Accessible.name: bar.controller.pageTitles[index]
                Accessible.selected: current

                contentItem: Item {
                    Row {
                        anchors.centerIn: parent
                        spacing: 5
                        SymbolIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 13
                            height: 13
                            pointSize: 11
                            name: bar.controller.pageSymbols[tab.index]
                            color: tab.current ? KorvelSettingsTheme.accent : Tokens.dockSecondary
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: bar.controller.pageTitles[tab.index]
                            color: tab.current ? Tokens.dockText : Tokens.dockSecondary
                            font.pixelSize: 11
                            font.weight: Font.Medium
                            maximumLineCount: 1
                        }
                    }
                }
            }
        }
    }
}
