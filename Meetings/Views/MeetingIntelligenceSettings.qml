import QtQuick
import Korvel.Rendering.Design
import Korvel.Meetings.Views

// The language model's row on the meeting settings page: its state in a sentence, with the
// check mark when it is on or the way to its settings when it is off. `model` is the
// application's MeetingIntelligenceSettingsModel; it re-reads the state every 3 s while shown.
Item {
    id: root
    property QtObject model
    readonly property color accent: Korvlet.accent

    implicitHeight: Math.max(texts.implicitHeight, trailing.height) + 24

    Component.onCompleted: if (model) model.shown()
    Component.onDestruction: if (model) model.hidden()

    Column {
        id: texts
        y: 12
        width: root.width - 8 - trailing.width
        spacing: 4
        Text {
            width: parent.width
            text: root.model ? root.model.title : ""
            wrapMode: Text.Wrap
            font.pixelSize: 12
            color: Tokens.dockText
        }
        Text {
            objectName: "intelligenceDetail"
            width: parent.width
            text: root.model ? root.model.detailText : ""
            wrapMode: Text.Wrap
            font.pixelSize: 11
            color: Tokens.dockSecondary
        }
    }

    Item {
        id: trailing
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        readonly property string kind: root.model ? root.model.trailing : "none"
        width: kind === "checkmark" ? check.width : kind === "openSettings" ? openSettings.width : 0
        height: kind === "checkmark" ? check.height : kind === "openSettings" ? openSettings.height : 0
        SymbolIcon {
            id: check
            objectName: "intelligenceCheckmark"
            visible: trailing.kind === "checkmark"
            width: 16; height: 16; pointSize: 16
            name: "checkmark.circle.fill"
            color: root.accent
            Accessible.role: Accessible.Graphic
            Accessible.name: root.model ? root.model.checkmarkLabel : ""
        }
        KorvelButton {
            focusPolicy: Qt.TabFocus
            id: openSettings
            objectName: "intelligenceOpenSettings"
            visible: trailing.kind === "openSettings"
            Accessible.name: root.model ? root.model.openSettingsTitle : ""
            onClicked: root.model.openSettings()
            contentItem: Item {
                implicitWidth: openTitle.implicitWidth + 20
                implicitHeight: 24
                Rectangle {
                    anchors.fill: parent
                    radius: 6
                    color: Tokens.buttonFill
                    border.width: 0.5
                    border.color: Tokens.panelBorder
                }
                Text {
                    id: openTitle
                    anchors.centerIn: parent
                    text: root.model ? root.model.openSettingsTitle : ""
                    font.pixelSize: 11
                    color: Tokens.dockText
                }
            }
        }
    }
}
