import QtQuick
import QtQuick.Controls
import Korvel.Rendering.Design
import Korvel.Meetings.Views

// The state of the speech and speaker models meeting analysis needs, with the download
// offer and the retry. With `showsReady` false it takes no room while the models are being
// looked up or are ready. `showsReason` false leaves out why notes are not written, for a
// view that shows the language model's state itself.
Column {
    id: root
    property QtObject store
    property bool showsReady: false
    property bool showsReason: true
    readonly property color accent: Korvlet.accent
    readonly property alias model: status
    function toneColor(tone) {
        return tone === "coral" ? Tokens.dockCoral : tone === "secondary" ? Tokens.dockSecondary : root.accent
    }

    visible: status.kind.length > 0 || (root.showsReason && status.reason.length > 0)
    spacing: 8

    MeetingModelStatusModel { id: status; store: root.store; showsReady: root.showsReady }

    Row {
        objectName: "modelStatusChecking"
        visible: status.kind === "checking"
        spacing: 8
        DockSpinner { width: 14; height: 14; running: parent.visible; anchors.verticalCenter: parent.verticalCenter }
        Text { text: status.title; font.pixelSize: 11; color: Tokens.dockSecondary }
    }
    Row {
        objectName: "modelStatusLabel"
        visible: status.symbol.length > 0
        spacing: 6
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            width: 12; height: 12; pointSize: 12
            name: status.symbol
            color: root.toneColor(status.tone)
        }
        Text {
            text: status.title
            font.pixelSize: status.kind === "ready" ? 12 : 11
            font.weight: Font.Medium
            color: root.toneColor(status.tone)
        }
    }
    Item {
        objectName: "modelStatusDownload"
        visible: status.kind === "downloading"
        width: root.width
        height: Math.max(downloadText.implicitHeight, 14)
        Text {
            id: downloadText
            width: parent.width - 50
            text: status.title
            elide: Text.ElideRight
            font.pixelSize: 11; font.weight: Font.Medium
            color: root.accent
        }
        DockSpinner {
            visible: status.showsSpinner
            anchors.right: parent.right
            width: 14; height: 14
            running: visible
        }
        Text {
            objectName: "modelStatusPercent"
            visible: !status.showsSpinner
            anchors.right: parent.right
            text: status.percentText
            font.pixelSize: 10; font.family: "monospace"
            color: Tokens.dockSecondary
        }
    }
    ProgressBar {
        visible: status.showsBar
        width: root.width
        height: 4
        from: 0; to: 1
        value: status.barValue
        Accessible.name: qsTr("Meeting model download")
        background: Rectangle { radius: 2; color: Tokens.downloadTrack }
        contentItem: Item {
            Rectangle {
                width: parent.width * status.barValue
                height: parent.height
                radius: 2
                color: root.accent
            }
        }
    }
    Text {
        visible: status.description.length > 0
        width: root.width
        text: status.description
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        lineHeight: 1.2
        font.pixelSize: 10
        color: Tokens.dockSecondary
    }
    KorvelButton {
        focusPolicy: Qt.TabFocus
        objectName: "modelStatusButton"
        visible: status.buttonTitle.length > 0
        onClicked: status.download()
        Accessible.name: status.buttonTitle
        contentItem: Item {
            implicitWidth: buttonRow.implicitWidth + 22
            implicitHeight: 28
            Rectangle { anchors.fill: parent; radius: height / 2; color: Tokens.withOpacity(root.accent, Tokens.accentQuietPillAlpha) }
            Row {
                id: buttonRow
                anchors.centerIn: parent
                spacing: 6
                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 11; height: 11; pointSize: 11
                    name: status.buttonSymbol
                    color: root.accent
                }
                Text { text: status.buttonTitle; font.pixelSize: 11; font.weight: Font.Medium; color: root.accent }
            }
        }
    }
    Text {
        objectName: "modelStatusReason"
        visible: root.showsReason && status.reason.length > 0
        width: root.width
        text: status.reason
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        lineHeight: 1.2
        font.pixelSize: 10
        color: Tokens.dockSecondary
    }
}
