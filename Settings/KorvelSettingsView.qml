import QtQuick
import Korvel.Rendering.Design
import Korvel.Settings

// The root view of the settings window: the header and the tab row on top, below them the
// five pages, stacked, the current one shown; a page is built when first shown and kept.
// Switching pages fades them and moves the glass plates behind their groups. The view
// measures its top area and every built page; the controller reports the height the window
// needs. Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+Page Down and Ctrl+Page Up change the page and put
// the keyboard focus on its tab.
//
// A page plugs in as a Component whose root is a KorvelSettingsPage: `korvletsPage`,
// `activityPage`, `feedbackPage`, `speechPage`, `aboutPage`, in tab order.
Item {
    id: view
    required property KorvelSettingsController controller
    property Component korvletsPage
    property Component activityPage
    property Component feedbackPage
    property Component speechPage
    property Component aboutPage
    readonly property var pageComponents: [korvletsPage, activityPage, feedbackPage, speechPage, aboutPage]

    implicitWidth: 584
    implicitHeight: topArea.height + (pageRepeater.count > 0 ? 400 : 0)
    focus: true

    Keys.onPressed: event => {
        if (!view.controller.selectForKey(event.key, event.modifiers))
            return
        event.accepted = true
        tabs.focusCurrentTab()
    }

    KorvelSettingsBackdrop {
        anchors.fill: parent
    }

    Column {
        id: topArea
        width: parent.width
        onHeightChanged: view.controller.setMeasuredHeight("header", height)
        Component.onCompleted: view.controller.setMeasuredHeight("header", height)

        Item {
            width: parent.width
            height: 25 + header.height + 19
            KorvelSettingsHeader {
                id: header
                x: 28
                y: 25
                width: parent.width - 56
            }
        }
        Item {
            width: parent.width
            height: tabs.height + 21
            KorvelSettingsTabBar {
                id: tabs
                x: 28
                width: parent.width - 56
                controller: view.controller
            }
        }
    }

    Item {
        id: pageArea
        objectName: "settingsPageArea"
        anchors.top: topArea.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true

        KorvelSettingsSurfaces {
            anchors.fill: parent
            controller: view.controller
            scrollY: {
                const current = pageRepeater.itemAt(view.controller.pageIndex)
                return current ? current.contentY : 0
            }
        }

        Repeater {
            id: pageRepeater
            model: view.controller.pages
            delegate: Flickable {
                id: pageView
                required property int index
                required property string modelData
                readonly property bool current: view.controller.pageIndex === index
                // Built on the first show, then kept.
                property bool visited: false
                onCurrentChanged: if (current) visited = true
                objectName: "settingsPage"
                anchors.fill: parent
                contentWidth: width
                contentHeight: pageContent.height + 28
                boundsBehavior: Flickable.StopAtBounds
                interactive: current
                enabled: current
                opacity: current ? 1 : 0
                Behavior on opacity {
                    NumberAnimation { duration: Tokens.reducesMotion ? 120 : 180; easing.type: Easing.OutQuad }
                }
                Accessible.ignored: !current

                function measure() {
                    if (pageContent.status === Loader.Ready)
                        view.controller.setMeasuredHeight(modelData, contentHeight)
                }
                onContentHeightChanged: measure()
                Component.onCompleted: visited = current

                Loader {
                    id: pageContent
                    x: 28
                    width: pageView.width - 56
                    active: pageView.visited
                    sourceComponent: view.pageComponents[pageView.index] ?? null
                    onLoaded: {
                        if (item.controller !== undefined)
                            item.controller = view.controller
                        if (item.key !== undefined)
                            item.key = pageView.modelData
                        if (item.origin !== undefined)
                            item.origin = Qt.binding(() => Qt.point(pageContent.x, pageContent.y))
                        pageView.measure()
                    }
                }
            }
        }
    }
}
