import QtQuick
import QtQuick.Controls
import Korvel.Rendering.Design
import Korvel.Permissions

// The permission helper's card: the two steps with the draggable Korvel card and its hint,
// or "Ready to paste" once the permission is granted. It fades (and, with motion allowed,
// scales) in and out with the state's isVisible.
Item {
    id: root
    // KorvelAccessibilityHelper: state, appUrl, appName, appIcon, listName, openSettings(), dismiss().
    required property QtObject helper
    // No compositor: the card is drawn on an opaque window.
    property bool opaque: false
    property color accent: KorvelSettingsTheme.accent
    property bool reduceMotion: Tokens.reducesMotion
    readonly property QtObject helperState: helper ? helper.state : null
    readonly property bool granted: helperState !== null && helperState.isGranted
    readonly property bool shown: helperState !== null && helperState.isVisible
    readonly property string listName: helper ? helper.listName : ""
    readonly property string appName: helper ? helper.appName : "Korvel"
    // The hint, for tests.
    readonly property alias hint: hint

    implicitWidth: 380
    implicitHeight: 460

    Item {
        id: card
        objectName: "card"
        width: 356
        height: 436
        anchors.centerIn: parent
        opacity: root.shown ? 1 : 0
        scale: root.shown || root.reduceMotion ? 1 : 0.94
        Behavior on opacity {
            NumberAnimation { duration: root.reduceMotion ? 150 : 280; easing.type: Easing.OutCubic }
        }
        Behavior on scale {
            enabled: !root.reduceMotion
            SpringAnimation { spring: 4.5; damping: 0.34; epsilon: 0.002 }
        }

        // The card's own shadow, since the window has none.
        Rectangle {
            anchors.fill: parent
            anchors.topMargin: 3
            anchors.bottomMargin: -3
            radius: 28
            color: root.opaque ? "transparent" : Tokens.cardShadow
        }
        Rectangle {
            anchors.fill: parent
            radius: 28
            color: root.opaque ? Tokens.welcomeSurfaceOpaque : Tokens.welcomeSurface
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.tint(root.opaque ? Tokens.welcomeSurfaceOpaque : Tokens.welcomeSurface, Tokens.withAlpha(root.accent, Tokens.accentTintAlpha)) }
                GradientStop { position: 0.6; color: root.opaque ? Tokens.welcomeSurfaceOpaque : Tokens.welcomeSurface }
            }
            border.width: 0.75
            border.color: Tokens.panelBorder
        }

        Column {
            id: content
            anchors.fill: parent
            anchors.margins: 24
            spacing: 0

            // The header: the only place to move the panel by, and the close button.
            Item {
                width: parent.width
                height: 26
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    SymbolIcon { name: "accessibility"; pointSize: 15; color: root.accent; width: 18; height: 18 }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("CLIPBOARD PASTE")
                        color: root.accent
                        font.pixelSize: 9
                        font.weight: Font.DemiBold
                        font.letterSpacing: 1.5
                    }
                }
                DragHandler {
                    target: null
                    onActiveChanged: if (active) root.Window.window.startSystemMove()
                }
                KorvelButton {
                    objectName: "closeButton"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    Accessible.name: qsTr("Close permission helper")
                    onClicked: root.helper.dismiss()
                    contentItem: Rectangle {
                        implicitWidth: 26
                        implicitHeight: 26
                        radius: 13
                        color: Tokens.chipFill
                        SymbolIcon { anchors.centerIn: parent; name: "xmark"; pointSize: 10; color: Tokens.dockSecondary; width: 12; height: 12 }
                    }
                }
            }

            Item { width: 1; height: 18 }

            Item {
                id: area
                width: parent.width
                height: parent.height - 26 - 18

                Column {
                    id: instructions
                    objectName: "instructions"
                    anchors.fill: parent
                    spacing: 0
                    opacity: root.granted ? 0 : 1
                    enabled: !root.granted
                    Accessible.ignored: root.granted
                    Behavior on opacity {
                        enabled: !root.reduceMotion
                        NumberAnimation { duration: 300; easing.type: Easing.OutCubic }
                    }

                    Text {
                        text: qsTr("Paste into your apps")
                        color: Tokens.dockText
                        font.pixelSize: 24
                        font.weight: Font.DemiBold
                        font.letterSpacing: -0.7
                    }
                    Text {
                        topPadding: 8
                        width: parent.width
                        wrapMode: Text.WordWrap
                        lineHeight: 1.25
                        text: qsTr("Allow Korvel in %1 so it can paste the item you choose.").arg(root.listName)
                        color: Tokens.dockSecondary
                        font.pixelSize: 12
                    }
                    Item { width: 1; height: 25 }

                    AccessibilityAppDragItem {
                        id: dragCard
                        objectName: "dragCard"
                        width: parent.width
                        height: 80
                        appUrl: root.helper ? root.helper.appUrl : ""
                        dragImageSource: cardFace
                        Accessible.role: Accessible.Button
                        Accessible.name: qsTr("Korvel application")
                        Accessible.description: qsTr("Drag into the %1 app list, or press to show Korvel in the file manager.").arg(root.listName)
                        Accessible.onPressAction: dragCard.reveal()
                        onRevealRequested: path => root.helper.showInFileManager(path)

                        Rectangle {
                            id: cardFace
                            anchors.fill: parent
                            radius: 18
                            color: Tokens.withAlpha(root.accent, Tokens.accentCardAlpha)
                            border.width: 0.75
                            border.color: Tokens.withAlpha(root.accent, Tokens.accentBorderAlpha)
                            Row {
                                anchors.left: parent.left
                                anchors.leftMargin: 12
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 12
                                Image {
                                    width: 54
                                    height: 54
                                    sourceSize: Qt.size(108, 108)
                                    asynchronous: true
                                    source: root.helper ? root.helper.appIcon : ""
                                    fillMode: Image.PreserveAspectFit
                                }
                                Column {
                                    anchors.verticalCenter: parent.verticalCenter
                                    spacing: 4
                                    Text {
                                        text: root.appName
                                        color: Tokens.dockText
                                        font.pixelSize: 13
                                        font.weight: Font.DemiBold
                                    }
                                    Text {
                                        text: qsTr("Drag into %1").arg(root.listName)
                                        color: root.accent
                                        font.pixelSize: 11
                                    }
                                }
                            }
                            SymbolIcon {
                                anchors.right: parent.right
                                anchors.rightMargin: 12
                                anchors.verticalCenter: parent.verticalCenter
                                name: "line.3.horizontal"
                                pointSize: 12
                                color: Tokens.dockSecondary
                                width: 14
                                height: 14
                            }
                        }
                        HoverHandler { id: cardHover }
                        ToolTip.text: qsTr("Drag Korvel into %1. Double-click to show it in the file manager.").arg(root.listName)
                        ToolTip.visible: cardHover.hovered && !root.granted
                        ToolTip.delay: Tokens.helpDelayMilliseconds
                    }

                    AccessibilityDragHint {
                        id: hint
                        width: parent.width
                        height: 45
                        direction: root.helperState ? root.helperState.dragDirection : -1
                        active: root.shown && !root.granted
                        reduceMotion: root.reduceMotion
                        accent: KorvelSettingsTheme.accent
                    }

                    Column {
                        spacing: 10
                        width: parent.width
                        Repeater {
                            model: [qsTr("Drag %1 into the app list.").arg(root.appName),
                                    qsTr("Turn on the switch beside %1.").arg(root.appName)]
                            delegate: Row {
                                required property int index
                                required property string modelData
                                spacing: 8
                                Rectangle {
                                    width: 17
                                    height: 17
                                    radius: 8.5
                                    color: Tokens.withAlpha(root.accent, Tokens.accentPillAlpha)
                                    Text {
                                        anchors.centerIn: parent
                                        text: index + 1
                                        color: root.accent
                                        font.pixelSize: 9
                                        font.weight: Font.DemiBold
                                        font.family: "monospace"
                                    }
                                }
                                Text {
                                    width: content.width - 25
                                    wrapMode: Text.WordWrap
                                    text: modelData
                                    color: Tokens.dockText
                                    font.pixelSize: 12
                                    font.weight: Font.Medium
                                }
                            }
                        }
                    }
                    Text {
                        leftPadding: 25
                        topPadding: 9
                        text: qsTr("Already listed? Just turn it on.")
                        color: Tokens.dockSecondary
                        font.pixelSize: 11
                    }
                }

                // The buttons sit at the bottom of the content area.
                Item {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: 32
                    opacity: instructions.opacity
                    enabled: !root.granted
                    KorvelButton {
                        id: openButton
                        objectName: "openButton"
                        anchors.verticalCenter: parent.verticalCenter
                        onClicked: root.helper.openSettings()
                        contentItem: Rectangle {
                            implicitWidth: openRow.implicitWidth + 28
                            implicitHeight: 32
                            radius: 16
                            color: Tokens.withAlpha(root.accent, Tokens.accentPillAlpha)
                            border.width: 0.75
                            border.color: Tokens.withAlpha(root.accent, Tokens.accentBorderAlpha)
                            Row {
                                id: openRow
                                anchors.centerIn: parent
                                spacing: 7
                                Text {
                                    objectName: "openTitle"
                                    text: root.helperState && !root.helperState.settingsOpened
                                          ? qsTr("Try opening Settings again") : qsTr("Open %1").arg(root.listName)
                                    color: root.accent
                                    font.pixelSize: 11
                                    font.weight: Font.DemiBold
                                }
                                SymbolIcon { name: "arrow.up.right"; pointSize: 9; color: root.accent; width: 10; height: 10; anchors.verticalCenter: parent.verticalCenter }
                            }
                        }
                    }
                    KorvelButton {
                        objectName: "notNowButton"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        onClicked: root.helper.dismiss()
                        contentItem: Text {
                            text: qsTr("Not now")
                            color: Tokens.dockSecondary
                            font.pixelSize: 11
                        }
                    }
                }

                Loader {
                    objectName: "success"
                    anchors.fill: parent
                    active: root.granted || (item !== null && item.opacity > 0)
                    sourceComponent: Column {
                        spacing: 16
                        opacity: root.granted ? 1 : 0
                        scale: root.granted || root.reduceMotion ? 1 : 0.92
                        Behavior on opacity { enabled: !root.reduceMotion; NumberAnimation { duration: 300 } }
                        Behavior on scale { enabled: !root.reduceMotion; SpringAnimation { spring: 4; damping: 0.3; epsilon: 0.002 } }
                        topPadding: (area.height - implicitHeight) / 2
                        Rectangle {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: 76
                            height: 76
                            radius: 38
                            color: Tokens.withAlpha(root.accent, Tokens.accentBadgeAlpha)
                            border.width: 0.75
                            border.color: Tokens.withAlpha(root.accent, Tokens.accentBorderAlpha)
                            SymbolIcon { anchors.centerIn: parent; name: "checkmark"; pointSize: 30; color: root.accent; width: 34; height: 34 }
                        }
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: qsTr("Ready to paste")
                            color: Tokens.dockText
                            font.pixelSize: 24
                            font.weight: Font.DemiBold
                            font.letterSpacing: -0.7
                        }
                        Text {
                            width: area.width
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.WordWrap
                            lineHeight: 1.25
                            text: qsTr("Choose an item in Korvel to paste it into your app.")
                            color: Tokens.dockSecondary
                            font.pixelSize: 12
                        }
                    }
                }
            }
        }
    }
}
