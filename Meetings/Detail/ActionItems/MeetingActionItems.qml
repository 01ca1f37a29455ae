import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvel.Rendering.Design
import Korvel.Meetings.Detail.ActionItems
import Korvel.Meetings.Detail.Common

// The notes tab's checklist: the heading with the progress, one row per listed action item
// and the button that shows or hides the dismissed ones. A row ticks its item off, shows the
// owner, due text, citation and reminder, dismisses or restores it, and copies its text from
// its context menu. Every change goes through the meeting store.
Column {
    id: root
    property QtObject store
    property string meetingId
    // The detail view's state (`MeetingDetailModel`), which holds whether dismissed items show.
    property QtObject detail
    readonly property color accent: Korvlet.accent
    readonly property alias actions: actionsModel

    spacing: 13

    MeetingActionItemsModel {
        id: actionsModel
        store: root.store
        meetingId: root.meetingId
        showsDismissed: root.detail ? root.detail.showsDismissedActions : false
        services: root.detail ? root.detail.services : null
    }

    MeetingNotesHeading {
        width: root.width
        title: qsTr("Action items")
        symbol: "checkmark.circle.fill"
        symbolColor: root.accent
        detail: actionsModel.progressText
    }

    Repeater {
        model: actionsModel.rows
        delegate: Item {
            id: row
            required property string actionId
            required property string text
            required property bool isCompleted
            required property bool isDismissed
            required property string checkboxLabel
            required property string owner
            required property string ownerDot
            required property color ownerColor
            required property string dueText
            required property var segmentIDs
            required property string reminderText
            required property bool reminderOffersAdd
            required property string reminderSymbol
            required property string reminderHelp
            required property string dismissHelp
            required property string dismissLabel
            required property string dismissMenuText
            objectName: "actionRow"
            width: root.width
            implicitHeight: rowLayout.implicitHeight

            TapHandler {
                acceptedButtons: Qt.RightButton
                onTapped: (point) => contextMenu.popup(row, point.position)
            }

            RowLayout {
                id: rowLayout
                width: parent.width
                spacing: 9

                KorvelButton {
                    objectName: "actionCheckbox"
                    Layout.alignment: Qt.AlignTop
                    Accessible.name: row.checkboxLabel
                    Accessible.role: Accessible.CheckBox
                    Accessible.checked: row.isCompleted
                    onClicked: actionsModel.toggle(row.actionId)
                    contentItem: Item {
                        implicitWidth: 20; implicitHeight: 20
                        SymbolIcon {
                            anchors.centerIn: parent
                            width: 17; height: 17; pointSize: 17
                            name: row.isCompleted ? "checkmark.circle.fill" : "circle"
                            color: row.isCompleted ? root.accent : Tokens.dockSecondary
                        }
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    spacing: 7

                    TextEdit {
                        objectName: "actionText"
                        Layout.fillWidth: true
                        text: row.text
                        textFormat: TextEdit.PlainText
                        readOnly: true
                        selectByMouse: true
                        wrapMode: TextEdit.Wrap
                        font.pixelSize: 13
                        font.strikeout: row.isCompleted
                        color: row.isCompleted || row.isDismissed ? Tokens.dockSecondary : Tokens.dockText
                        selectionColor: root.accent
                    }

                    MeetingFlowLayout {
                        Layout.fillWidth: true
                        spacing: 12
                        lineSpacing: 5

                        Row {
                            objectName: "ownerChip"
                            visible: row.ownerDot.length > 0
                            spacing: 5
                            Accessible.role: Accessible.StaticText
                            Accessible.name: row.owner
                            Rectangle {
                                objectName: "ownerDot"
                                anchors.verticalCenter: parent.verticalCenter
                                width: 6; height: 6; radius: 3
                                color: row.ownerDot === "secondary" ? Tokens.dockSecondary : row.ownerColor
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: row.owner
                                textFormat: Text.PlainText
                                maximumLineCount: 1
                                font.pixelSize: 10; font.weight: Font.Medium
                                color: Tokens.withOpacity(Tokens.dockText, Tokens.quietTextAlpha)
                            }
                        }
                        MeetingChipLabel {
                            objectName: "dueChip"
                            visible: row.dueText.length > 0
                            symbol: "calendar"
                            title: row.dueText
                            color: Tokens.withOpacity(Tokens.dockText, Tokens.quietTextAlpha)
                        }
                        MeetingSourceButton {
                            store: root.store
                            meetingId: root.meetingId
                            segmentIDs: row.segmentIDs
                        }
                        MeetingActionReminderStatus {
                            objectName: "reminderStatus"
                            visible: row.reminderText.length > 0
                            text: row.reminderText
                            symbol: row.reminderSymbol
                            help: row.reminderHelp
                            offersAdd: row.reminderOffersAdd
                            onAdd: actionsModel.addReminder(row.actionId)
                        }
                    }
                }

                KorvelButton {
                    objectName: "dismissButton"
                    Layout.alignment: Qt.AlignTop
                    Accessible.name: row.dismissLabel
                    ToolTip.visible: hovered
                    ToolTip.text: row.dismissHelp
                    ToolTip.delay: Tokens.helpDelayMilliseconds
                    onClicked: actionsModel.toggleDismissed(row.actionId)
                    contentItem: Item {
                        implicitWidth: 20; implicitHeight: 20
                        SymbolIcon {
                            anchors.centerIn: parent
                            width: 9; height: 9; pointSize: 9
                            name: row.isDismissed ? "arrow.uturn.backward" : "xmark"
                            color: Tokens.withOpacity(Tokens.dockSecondary, Tokens.quietSymbolAlpha)
                        }
                    }
                }
            }

            KorvelMenu {
                id: contextMenu
                objectName: "actionMenu"
                KorvelMenuItem {
                    objectName: "dismissMenuItem"
                    text: row.dismissMenuText
                    onTriggered: actionsModel.toggleDismissed(row.actionId)
                }
                KorvelMenuItem {
                    objectName: "copyMenuItem"
                    text: qsTr("Copy action")
                    onTriggered: actionsModel.copy(row.actionId)
                }
            }
        }
    }

    KorvelButton {
        objectName: "dismissedToggle"
        Accessible.name: actionsModel.dismissedToggleText
        visible: actionsModel.dismissedToggleText.length > 0
        onClicked: if (root.detail) root.detail.showsDismissedActions = !root.detail.showsDismissedActions
        contentItem: Text {
            text: actionsModel.dismissedToggleText
            font.pixelSize: 11; font.weight: Font.Medium
            color: Tokens.dockSecondary
        }
    }
}
