import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Korvel.Rendering.Design
import Korvel.Meetings.Detail.ReminderReview
import Korvel.Meetings.Detail.Common

// The reminder review sheet: the title to edit, where the reminder goes (a list and an
// optional time while Reminders is connected, else the way to connect), the offer to show
// Reminders on the rail, the reminders store's error, then "Cancel" and "Add reminder".
// `review` is the sheet's `MeetingReminderReviewModel`; `dismissed` follows its close request.
Column {
    id: root
    property QtObject review
    readonly property color accent: Korvlet.accent
    signal dismissed()

    width: 370 + 2 * 26
    padding: 26
    spacing: 22

    Component.onCompleted: if (review) review.appeared()
    Connections {
        target: root.review
        function onCloseRequested() { root.dismissed() }
    }

    component Caption: Text {
        width: 370
        wrapMode: Text.Wrap
        font.pixelSize: 12
        color: Tokens.dockSecondary
    }
    component Box: T.CheckBox {
        id: box
        implicitWidth: indicator.width + 6 + boxLabel.implicitWidth
        implicitHeight: Math.max(16, boxLabel.implicitHeight)
        property real fontSize: 12
        property int fontWeight: Font.Normal
        Accessible.name: text
        indicator: Rectangle {
            width: 14; height: 14; radius: 4
            y: (box.height - height) / 2
            FocusRing { radius: 8; shown: box.activeFocus }
            color: box.checked ? root.accent : "transparent"
            border.width: box.checked ? 0 : 1
            border.color: Tokens.dockSecondary
            SymbolIcon {
                anchors.centerIn: parent
                visible: box.checked
                width: 8; height: 8; pointSize: 8
                name: "checkmark"
                color: Tokens.contrastingText(root.accent)
            }
        }
        contentItem: Text {
            id: boxLabel
            leftPadding: 20
            verticalAlignment: Text.AlignVCenter
            text: box.text
            font.pixelSize: box.fontSize; font.weight: box.fontWeight
            color: Tokens.dockText
        }
    }

    // 1. Header.
    Column {
        width: 370
        spacing: 7
        MeetingChipLabel {
            symbol: "waveform"
            title: qsTr("From your meeting")
            pixelSize: 11
            color: root.accent
        }
        Text {
            text: qsTr("A little follow-through.")
            font.pixelSize: 23; font.weight: Font.Medium
            font.letterSpacing: -0.5
            color: Tokens.dockText
        }
        Caption { text: qsTr("Review this action before adding it to Reminders.") }
    }

    // 2. Title, two to four lines high.
    Rectangle {
        width: 370
        height: Math.min(Math.max(titleField.contentHeight, 2 * lineHeight), 4 * lineHeight) + 26
        readonly property real lineHeight: titleMetrics.height
        radius: 12
        color: Tokens.raisedFill
        FontMetrics { id: titleMetrics; font: titleField.font }
        FocusRing { radius: 14; shown: titleField.activeFocus }
        Flickable {
            id: titleScroll
            anchors.fill: parent
            anchors.margins: 13
            contentWidth: width
            contentHeight: titleField.contentHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            T.TextArea.flickable: T.TextArea {
                id: titleField
                objectName: "reminderTitleField"
                padding: 0
                wrapMode: TextEdit.Wrap
                textFormat: TextEdit.PlainText
                placeholderText: qsTr("What needs doing?")
                placeholderTextColor: Tokens.dockSecondary
                Accessible.name: qsTr("Reminder title")
                font.pixelSize: 15
                color: Tokens.dockText
                selectionColor: root.accent
                Component.onCompleted: text = root.review ? root.review.title : ""
                onTextChanged: if (root.review) root.review.title = text
                Keys.onReturnPressed: event => root.add()
                Keys.onEnterPressed: event => root.add()
                // Tab leaves the title for the next control, as in a one-line field.
                Keys.onTabPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                Keys.onBacktabPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
            }
        }
    }

    // 3. Destination.
    Column {
        objectName: "reminderDestination"
        visible: !!root.review && root.review.isConnected
        width: 370
        spacing: 14
        Row {
            visible: !!root.review && root.review.writableLists.count > 0
            spacing: 6
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("List")
                font.pixelSize: 12
                color: Tokens.dockText
            }
            KorvelButton {
                id: listButton
                objectName: "reminderListPicker"
                readonly property string currentTitle: root.review ? root.review.listTitle : ""
                anchors.verticalCenter: parent.verticalCenter
                Accessible.name: qsTr("List")
                Accessible.role: Accessible.ComboBox
                onClicked: listMenu.popup(listButton, 0, listButton.height)
                contentItem: Row {
                    spacing: 5
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: listButton.currentTitle
                        textFormat: Text.PlainText
                        font.pixelSize: 12; font.weight: Font.Medium
                        color: root.accent
                    }
                    SymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 8; height: 8; pointSize: 8
                        name: "chevron.up.chevron.down"
                        color: root.accent
                    }
                }
                KorvelMenu {
                    id: listMenu
                    Repeater {
                        model: root.review ? root.review.writableLists : null
                        KorvelMenuItem {
                            id: listItem
                            required property string listId
                            required property string title
                            text: title
                            checkable: true
                            checked: listId === root.review.listID
                            onTriggered: {
                                root.review.listID = listItem.listId
                                // The press ticked the box; the chosen list decides it again.
                                checked = Qt.binding(() => listItem.listId === root.review.listID)
                            }
                        }
                    }
                }
            }
        }
        Box {
            objectName: "remindAtBox"
            visible: !!root.review && root.review.writableLists.count > 0
            text: qsTr("Remind me at")
            checked: root.review ? root.review.hasDueDate : false
            onToggled: root.review.hasDueDate = checked
        }
        ReminderTimeField {
            id: timeField
            objectName: "reminderTimeField"
            visible: !!root.review && root.review.writableLists.count > 0 && root.review.hasDueDate
            fontSize: 9
            accent: root.accent
            value: root.review ? root.review.dueDate : new Date()
            onEdited: value => root.review.dueDate = value
        }
        Caption {
            visible: text.length > 0
            text: root.review ? root.review.destinationText : ""
        }
    }
    Column {
        objectName: "reminderConnect"
        visible: !!root.review && !root.review.isConnected
        width: 370
        spacing: 10
        Caption { text: root.review ? root.review.destinationText : "" }
        KorvelButton {
            objectName: "connectRemindersButton"
            enabled: !!root.review && !root.review.isConnecting
            Accessible.name: root.review ? root.review.connectButtonText : ""
            onClicked: root.review.connectReminders()
            contentItem: Row {
                spacing: 7
                DockSpinner {
                    visible: !!root.review && root.review.isConnecting
                    running: visible
                    anchors.verticalCenter: parent.verticalCenter
                    width: 12; height: 12
                }
                Text {
                    objectName: "connectRemindersTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.review ? root.review.connectButtonText : ""
                    font.pixelSize: 12; font.weight: Font.Medium
                    color: root.accent
                }
            }
        }
    }

    // 4. The rail option, or the peek sentence alone.
    Column {
        width: 370
        spacing: 6
        visible: optionBox.visible || railHint.visible
        Box {
            id: optionBox
            objectName: "showInKorvelBox"
            visible: !!root.review && root.review.showsKorvelOption
            text: qsTr("Show Reminders in Korvel")
            fontWeight: Font.Medium
            checked: root.review ? root.review.showInKorvel : false
            onToggled: root.review.showInKorvel = checked
        }
        Text {
            id: railHint
            objectName: "railHint"
            visible: text.length > 0
            x: optionBox.visible ? 20 : 0
            width: 370 - x
            text: root.review ? root.review.railHint : ""
            wrapMode: Text.Wrap
            font.pixelSize: 11
            color: Tokens.dockSecondary
        }
    }

    // 5. Error.
    Text {
        objectName: "reminderError"
        visible: text.length > 0
        width: 370
        text: root.review ? root.review.error : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 11
        color: Tokens.dockCoral
    }

    // 6. Buttons, at the right edge; Cancel comes first for Tab as it reads.
    Item {
        width: 370
        height: buttons.height
        Row {
            id: buttons
            anchors.right: parent.right
            spacing: 12
            KorvelButton {
                objectName: "cancelReminderButton"
                anchors.verticalCenter: addButton.verticalCenter
                Accessible.name: qsTr("Cancel")
                onClicked: root.review.cancel()
                contentItem: Text {
                    text: qsTr("Cancel")
                    font.pixelSize: 12; font.weight: Font.Medium
                    color: Tokens.dockSecondary
                }
            }
            KorvelButton {
                id: addButton
                objectName: "addReminderButton"
                enabled: !!root.review && root.review.canAdd
                Accessible.name: qsTr("Add reminder")
                onClicked: root.add()
                contentItem: Rectangle {
                    implicitWidth: addTitle.implicitWidth + 34
                    implicitHeight: 34
                    radius: height / 2
                    color: root.accent
                    opacity: addButton.enabled ? 1 : Tokens.disabledControlOpacity
                    Text {
                        id: addTitle
                        anchors.centerIn: parent
                        text: qsTr("Add reminder")
                        font.pixelSize: 12; font.weight: Font.DemiBold
                        color: Tokens.contrastingText(root.accent)
                    }
                }
            }
        }
    }

    function add() {
        if (timeField.visible)
            timeField.commit()
        if (review && review.canAdd)
            review.save()
    }
    Shortcut { sequences: [StandardKey.Cancel]; onActivated: if (root.review) root.review.cancel() }
    Shortcut { sequences: ["Return", "Enter"]; onActivated: root.add() }
}
