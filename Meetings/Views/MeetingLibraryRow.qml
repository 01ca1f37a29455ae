import QtQuick
import QtQuick.Controls
import Korvel.Rendering.Design
import Korvel.Meetings.Views

// One saved meeting in a meetings list: kind tile, title, start and length, status, the
// changes not saved yet and the chevron, one button that runs `open`; the trash button at
// its end. The host draws the expanded content below it. With the keys on the row, the
// arrows go to the row above or below and the menu key opens the row's menu.
MeetingDeletionRow {
    id: root
    property bool isExpanded: false
    focusControl: openButton
    signal open()
    readonly property color accent: Korvlet.accent
    readonly property alias row: rowModel

    implicitWidth: 320
    height: layout.implicitHeight

    MeetingRowModel { id: rowModel; store: root.store; meetingId: root.meetingId; isExpanded: root.isExpanded }

    Item {
        id: layout
        width: root.width
        implicitHeight: openButton.implicitHeight
        KorvelButton {
            id: openButton
            objectName: "openMeetingButton"
            width: parent.width - deleteButton.width - 5
            implicitHeight: label.implicitHeight + 26
            drawsFocusRing: false
            Accessible.name: rowModel.openLabel
            RowKeys.menu: root.menu
            onClicked: root.open()
            contentItem: Item {}
            Row {
                id: label
                y: 13
                width: parent.width
                spacing: 11
                Rectangle {
                    objectName: "meetingTile"
                    width: 30; height: 32; radius: 9
                    color: Tokens.withOpacity(root.accent, Tokens.listTileAlpha)
                    SymbolIcon {
                        anchors.centerIn: parent
                        width: 13; height: 13; pointSize: 13
                        name: rowModel.tileSymbol
                        color: rowModel.tileTone === "coral" ? Tokens.dockCoral
                             : rowModel.tileTone === "secondary" ? Tokens.dockSecondary : root.accent
                    }
                }
                Column {
                    width: label.width - 30 - chevron.width - 2 * label.spacing
                    spacing: 6
                    Text {
                        width: parent.width
                        text: rowModel.title
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        font.pixelSize: 13; font.weight: Font.DemiBold
                        color: Tokens.dockText
                    }
                    Text {
                        width: parent.width
                        text: rowModel.detailText
                        elide: Text.ElideRight
                        font.pixelSize: 10
                        color: Tokens.dockSecondary
                    }
                    Text {
                        objectName: "meetingStatusLine"
                        visible: rowModel.statusText.length > 0
                        width: parent.width
                        text: rowModel.statusText
                        elide: Text.ElideRight
                        font.pixelSize: 10; font.weight: Font.Medium
                        color: root.accent
                    }
                    Text {
                        objectName: "meetingSaveFailure"
                        visible: rowModel.saveFailureText.length > 0
                        width: parent.width
                        text: rowModel.saveFailureText
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: 3
                        elide: Text.ElideRight
                        font.pixelSize: 10; font.weight: Font.Medium
                        color: Tokens.dockCoral
                    }
                }
                Item {
                    id: chevron
                    width: 12; height: 15
                    SymbolIcon {
                        y: 5
                        width: 10; height: 10; pointSize: 10
                        name: rowModel.chevronSymbol
                        color: Tokens.dockSecondary
                    }
                }
            }
        }
        MeetingDeleteButton {
            id: deleteButton
            objectName: "meetingDeleteButton"
            anchors.right: parent.right
            y: 13
            deletion: root.deletion
            onClicked: root.ask()
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Tokens.separator
        }
    }
}
