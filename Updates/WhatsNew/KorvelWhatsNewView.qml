import QtQuick
import QtQuick.Layouts
import Korvel.Rendering.Design

// The what's-new announcement: the header with the mark and the close button, the hero
// picture (left out when there is none), six highlights, a divider and the footer with
// "Try it in Agenda". Always drawn dark, over the settings backdrop.
Item {
    id: root
    // The hero picture; an empty url leaves it out.
    property url hero
    signal tryMeetings()
    signal dismiss()

    implicitWidth: 760
    implicitHeight: 690
    focus: true
    Keys.onEscapePressed: root.dismiss()

    KorvelSettingsBackdrop {
        anchors.fill: parent
    }

    component Highlight: RowLayout {
        property alias symbol: icon.name
        property alias text: label.text
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignLeft | Qt.AlignTop
        spacing: 7
        SymbolIcon {
            id: icon
            Layout.alignment: Qt.AlignTop
            implicitWidth: 16
            implicitHeight: 15
            pointSize: 11
            color: KorvelSettingsTheme.accent
        }
        Text {
            id: label
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            color: KorvelSettingsTheme.accent
            font.pixelSize: 11
            font.weight: Font.Medium
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 26
        anchors.topMargin: 33
        spacing: 18

        // Header
        RowLayout {
            Layout.fillWidth: true
            spacing: 15
            KorvelSettingsMark {
                Layout.alignment: Qt.AlignTop
                Layout.topMargin: 4
                implicitWidth: 30
                implicitHeight: 36
                color: KorvelSettingsTheme.accent
                Accessible.ignored: true
            }
            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                Layout.fillWidth: true
                spacing: 7
                Text {
                    text: qsTr("New in Korvel 1.2").toLocaleUpperCase()
                    color: KorvelSettingsTheme.accent
                    font.pixelSize: 9
                    font.weight: Font.DemiBold
                    font.letterSpacing: 1.5
                }
                Text {
                    Layout.fillWidth: true
                    text: qsTr("Meetings that take care of themselves.")
                    wrapMode: Text.Wrap
                    color: Tokens.dockText
                    font.pixelSize: 26
                    font.weight: Font.DemiBold
                    font.letterSpacing: -0.65
                }
                Text {
                    Layout.fillWidth: true
                    text: qsTr("Korvel notices your calls, follows along and writes notes you can act on. Everything stays on this computer.")
                    wrapMode: Text.Wrap
                    color: Tokens.dockSecondary
                    font.pixelSize: 12
                }
            }
            KorvelSettingsPressStyle {
                objectName: "closeButton"
                Layout.alignment: Qt.AlignTop
                Accessible.name: qsTr("Close what’s new")
                onClicked: root.dismiss()
                contentItem: Item {
                    implicitWidth: 28
                    implicitHeight: 28
                    SymbolIcon {
                        anchors.fill: parent
                        name: "xmark"
                        pointSize: 12
                        color: Tokens.dockSecondary
                    }
                }
            }
        }

        // Hero picture
        Item {
            objectName: "hero"
            visible: root.hero.toString() !== ""
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 60
            Image {
                id: picture
                anchors.centerIn: parent
                readonly property real aspect: implicitHeight > 0 ? implicitWidth / implicitHeight : 1
                width: Math.min(parent.width, parent.height * aspect)
                height: width / aspect
                source: root.hero
                // Decoded no wider than it can show, not at the picture's own size.
                sourceSize.width: Math.ceil(parent.width * Screen.devicePixelRatio)
                fillMode: Image.PreserveAspectFit
                smooth: true
                mipmap: true
                Accessible.name: qsTr("A meeting recording with a live transcript next to an answer from your meetings")
                // Rounded where masks are drawn; square on the software scene graph.
                layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
                layer.smooth: true
                layer.effect: LayerMask {
                    maskSource: Rectangle {
                        width: picture.width
                        height: picture.height
                        radius: 16
                    }
                }
            }
            Rectangle {
                anchors.fill: picture
                radius: picture.layer.enabled ? 16 : 0 // square as the picture where it is not masked
                color: "transparent"
                border.color: Tokens.cardBorder
                border.width: 0.75
            }
        }
        // Without a hero, the grid moves up and the space stays below the footer.

        // Highlights
        GridLayout {
            Layout.fillWidth: true
            columns: 2
            columnSpacing: 22
            rowSpacing: 12
            Highlight { symbol: "record.circle"; text: qsTr("Offers to record your call and stops when it ends") }
            Highlight { symbol: "captions.bubble"; text: qsTr("A live transcript while you talk") }
            Highlight { symbol: "checklist"; text: qsTr("Notes with topics, owners and due dates") }
            Highlight { symbol: "sparkles"; text: qsTr("Ask questions across your meetings") }
            Highlight { symbol: "clock.arrow.circlepath"; text: qsTr("What happened last time, before the next meeting") }
            Highlight { symbol: "globe"; text: qsTr("Transcribes US English on this computer, with nothing to download") }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Tokens.separator
        }

        // Footer
        RowLayout {
            Layout.fillWidth: true
            spacing: 20
            Text {
                Layout.fillWidth: true
                text: qsTr("Included with Korvel. Notes and answers use the local language model.")
                wrapMode: Text.Wrap
                color: Tokens.dockSecondary
                font.pixelSize: 10
            }
            KorvelSettingsPressStyle {
                objectName: "tryMeetingsButton"
                Accessible.name: qsTr("Try it in Agenda")
                onClicked: root.tryMeetings()
                contentItem: Rectangle {
                    implicitWidth: tryRow.implicitWidth + 40
                    implicitHeight: 40
                    radius: height / 2
                    color: KorvelSettingsTheme.accent
                    Row {
                        id: tryRow
                        anchors.centerIn: parent
                        spacing: 10
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: qsTr("Try it in Agenda")
                            color: Tokens.highlightText
                            font.pixelSize: 12
                            font.weight: Font.DemiBold
                        }
                        SymbolIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 13
                            height: 13
                            name: "arrow.right"
                            pointSize: 11
                            color: Tokens.highlightText
                        }
                    }
                }
            }
        }
        Item {
            visible: root.hero.toString() === ""
            Layout.fillHeight: true
        }
    }
}
