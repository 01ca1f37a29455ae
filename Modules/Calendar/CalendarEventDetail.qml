import QtQuick
import QtQuick.Controls.Basic as Basic
import Korvel.Rendering.Design
import Korvel.Modules.Calendar

// The open event, read only: its calendar and title, when, where and who organises it, the
// button that joins or opens its link with the word on a link that did not open, the shell's
// meeting section, the attendees and the notes. `detail` is CalendarAgendaModel.detail;
// `linkNotice` the shell's notice of a link that did not open (`link`, `message`, `address`).
Column {
    id: pane
    property var detail: ({})
    property var linkNotice: ({})
    property color accent: Korvlet.accent
    // The shell's meeting section; it is given `eventIdentity` and `canJoinMeeting` when it has them.
    property Component meetingContent: null
    signal back()
    signal openLink(string url, bool isMeeting)

    spacing: 23

    // A selectable, wrapping, read-only text.
    component Selectable: TextEdit {
        readOnly: true
        selectByMouse: true
        wrapMode: TextEdit.Wrap
        textFormat: TextEdit.PlainText
        selectionColor: Tokens.withOpacity(pane.accent, Tokens.bodySelectionAlpha)
    }

    // One labelled row: symbol, title and value.
    component Field: Row {
        id: field
        property string symbol
        property string title
        property string value
        width: parent.width
        spacing: 13
        Item {
            width: 18
            height: 16
            SymbolIcon { anchors.horizontalCenter: parent.horizontalCenter; y: 2; name: field.symbol; pointSize: 14; color: Tokens.dockSecondary }
        }
        Column {
            width: field.width - 18 - 13
            spacing: 5
            Text { text: field.title; font.pixelSize: 10; color: Tokens.dockSecondary }
            Selectable {
                objectName: "fieldValue"
                width: parent.width
                text: field.value
                font.pixelSize: 13
                color: Tokens.dockText
            }
        }
    }

    KorvelButton {
        objectName: "backButton"
        height: 28
        Accessible.name: qsTr("Back to agenda")
        contentItem: Row {
            spacing: 4
            SymbolIcon { anchors.verticalCenter: parent.verticalCenter; name: "chevron.left"; pointSize: 12; color: Tokens.dockSecondary }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Agenda")
                font.pixelSize: 12
                font.weight: Font.Medium
                color: Tokens.dockSecondary
            }
        }
        onClicked: pane.back()
    }

    Column {
        width: parent.width
        spacing: 12
        Row {
            spacing: 7
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 5; height: 5; radius: 2.5
                color: pane.detail.calendarColor ?? Tokens.dockSecondary
            }
            Text {
                text: pane.detail.calendarTitle ?? ""
                font.pixelSize: 11
                font.weight: Font.Medium
                color: Tokens.dockSecondary
            }
        }
        Selectable {
            objectName: "detailTitle"
            width: parent.width
            text: pane.detail.title ?? ""
            font.pixelSize: 29
            font.weight: Font.Medium
            font.letterSpacing: -0.8
            color: Tokens.dockText
        }
    }

    Column {
        width: parent.width
        spacing: 17
        Field { objectName: "whenField"; symbol: "calendar"; title: qsTr("When"); value: pane.detail.when ?? "" }
        Field {
            objectName: "whereField"
            visible: value.length > 0
            symbol: "mappin.and.ellipse"; title: qsTr("Where"); value: pane.detail.where ?? ""
        }
        Field {
            objectName: "organizerField"
            visible: value.length > 0
            symbol: "person"; title: qsTr("Organizer"); value: pane.detail.organizer ?? ""
        }
    }

    KorvelButton {
        objectName: "linkButton"
        visible: (pane.detail.link ?? "").length > 0
        height: 36
        leftPadding: 18; rightPadding: 18
        Accessible.name: linkLabel.text
        Basic.ToolTip.visible: hovered
        Basic.ToolTip.text: pane.detail.link ?? ""
        background: Rectangle { radius: height / 2; color: pane.accent }
        contentItem: Row {
            spacing: 8
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: pane.detail.isMeetingLink ? "video" : "arrow.up.right"
                pointSize: 12
                color: Tokens.contrastingText(pane.accent)
            }
            Text {
                id: linkLabel
                anchors.verticalCenter: parent.verticalCenter
                text: pane.detail.isMeetingLink ? qsTr("Join meeting") : qsTr("Open event link")
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: Tokens.contrastingText(pane.accent)
            }
        }
        onClicked: pane.openLink(pane.detail.link, pane.detail.isMeetingLink)
    }

    // Said where the click was: why the link did not open and, when no application opens it,
    // its address to select or copy.
    Column {
        id: notice
        objectName: "linkNotice"
        readonly property string address: pane.linkNotice.address ?? ""
        visible: (pane.detail.link ?? "").length > 0 && pane.linkNotice.link === pane.detail.link
        width: parent.width
        spacing: 8
        Text {
            objectName: "linkNoticeMessage"
            width: parent.width
            text: pane.linkNotice.message ?? ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 12
            color: Tokens.dockCoral
        }
        Row {
            visible: notice.address.length > 0
            width: parent.width
            spacing: 10
            Selectable {
                id: noticeAddress
                objectName: "linkNoticeAddress"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - copyAddress.width - parent.spacing
                text: notice.address
                font.pixelSize: 12
                color: Tokens.dockText
            }
            KorvelButton {
                id: copyAddress
                objectName: "linkNoticeCopy"
                anchors.verticalCenter: parent.verticalCenter
                height: 28
                leftPadding: 12; rightPadding: 12
                Accessible.name: qsTr("Copy address")
                background: Rectangle { radius: height / 2; color: Tokens.withOpacity(pane.accent, Tokens.accentBadgeAlpha) }
                contentItem: Text {
                    text: qsTr("Copy")
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    color: Tokens.dockText
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: {
                    noticeAddress.selectAll()
                    noticeAddress.copy()
                    noticeAddress.deselect()
                }
            }
        }
    }

    Loader {
        objectName: "meetingContentSlot"
        active: pane.meetingContent !== null && (pane.detail.identity ?? "").length > 0
        visible: active
        width: parent.width
        sourceComponent: pane.meetingContent
        onLoaded: {
            item.width = Qt.binding(() => pane.width)
            if ("eventIdentity" in item)
                item.eventIdentity = Qt.binding(() => pane.detail.identity ?? "")
            if ("canJoinMeeting" in item)
                item.canJoinMeeting = Qt.binding(() => (pane.detail.link ?? "").length > 0 && pane.detail.isMeetingLink === true)
        }
    }

    Column {
        objectName: "attendees"
        visible: (pane.detail.attendees ?? []).length > 0
        width: parent.width
        topPadding: 5
        spacing: 13
        DockSectionLabel { width: parent.width; title: qsTr("Attendees"); detail: pane.detail.attendeeCount ?? "" }
        Repeater {
            model: pane.detail.attendees ?? []
            delegate: Row {
                required property var modelData
                width: parent.width
                spacing: 10
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 5; height: 5; radius: 2.5
                    color: Tokens.timelineMark
                }
                Text {
                    width: parent.width - 15 - (you.visible ? you.width + 10 : 0)
                    text: modelData.name
                    elide: Text.ElideRight
                    font.pixelSize: 12
                    color: Tokens.dockText
                }
                Text {
                    id: you
                    visible: modelData.isCurrentUser
                    text: qsTr("You")
                    font.pixelSize: 10
                    color: Tokens.dockSecondary
                }
            }
        }
    }

    Item {
        objectName: "notes"
        visible: (pane.detail.notes ?? "").length > 0
        width: parent.width
        height: notesColumn.height
        Rectangle { width: parent.width; height: 1; color: Tokens.separator }
        Column {
            id: notesColumn
            width: parent.width
            topPadding: 18
            spacing: 13
            DockSectionLabel { width: parent.width; title: qsTr("Notes") }
            Selectable {
                width: parent.width
                text: pane.detail.notes ?? ""
                font.pixelSize: 13
                color: Tokens.withOpacity(Tokens.dockText, Tokens.quietTextAlpha)
            }
        }
    }
}
