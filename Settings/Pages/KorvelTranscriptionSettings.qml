import QtQuick
import QtQuick.Controls
import Korvel.Rendering.Design
import Korvel.Settings.Pages

// Where the speech model for the transcription language stands, in secondary text below the
// Speech page's groups: installed (in the accent), to be downloaded with its button,
// downloading, failed (the message in coral), being checked, or unavailable.
Column {
    id: root
    required property KorvelSpeechModelStatus status
    visible: status !== null
    readonly property color tint: !status ? Tokens.dockSecondary : status.tone === "accent" ? KorvelSettingsTheme.accent
                                  : status.tone === "coral" ? Tokens.dockCoral : Tokens.dockSecondary
    width: parent ? parent.width : 0
    spacing: 12

    Row {
        width: parent.width
        spacing: 7
        BusyIndicator {
            objectName: "speechModelProgress"
            visible: root.status ? root.status.showsProgress : false
            running: visible
            width: 16; height: 16
            padding: 0
            anchors.verticalCenter: parent.verticalCenter
        }
        SymbolIcon {
            visible: root.status ? root.status.symbol.length > 0 : false
            anchors.verticalCenter: parent.verticalCenter
            width: 13; height: 13
            name: root.status ? root.status.symbol : ""
            pointSize: 12
            color: root.tint
        }
        Text {
            objectName: "speechModelText"
            width: parent.width - x
            anchors.verticalCenter: parent.verticalCenter
            text: root.status ? root.status.text : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 12
            color: root.tint
        }
    }

    KorvelButton {
        objectName: "downloadLanguageModel"
        focusPolicy: Qt.TabFocus
        visible: root.status ? root.status.offersDownload : false
        onClicked: root.status.download()
        Accessible.name: KorvelSettingsPageRules.downloadButtonTitle
        contentItem: Rectangle {
            implicitWidth: label.implicitWidth + 24
            implicitHeight: label.implicitHeight + 18
            radius: 9
            color: Tokens.withOpacity(KorvelSettingsTheme.accent, Tokens.accentPillAlpha)
            Row {
                id: label
                anchors.centerIn: parent
                spacing: 6
                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 13; height: 13
                    name: "arrow.down.circle"
                    pointSize: 12
                    color: KorvelSettingsTheme.accent
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: KorvelSettingsPageRules.downloadButtonTitle
                    font.pixelSize: 12
                    font.weight: Font.Medium
                    color: KorvelSettingsTheme.accent
                }
            }
        }
    }
}
