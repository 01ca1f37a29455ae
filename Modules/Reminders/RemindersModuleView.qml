import QtQuick
import QtQuick.Templates as T
import Korvel.Rendering.Design
import Korvel.Modules.Reminders

// The reminders module's content: the connection prompt while not connected, the detail pane
// of the selected reminder, or the list with its composer; the store's message below any of
// them until its dismiss button clears it. Texts and rules come from the view model. The parts
// not shown (the prompt, the composer's fields, the detail pane) are made when they show, and
// the busy indicator, the one style control, is loaded from a file of its own while it spins.
Item {
    id: root
    property RemindersViewModel store
    property color accent: Korvlet.accent
    property bool reduceMotion: Tokens.reducesMotion
    readonly property string screen: store ? store.screen : "prompt"
    readonly property Item titleField: composer.item ? composer.item.titleField : null

    implicitWidth: 384
    implicitHeight: frame.implicitHeight + 14 + 26
    height: implicitHeight
    Component.onCompleted: if (store) store.refresh()
    // The panel's keys go to the new reminder's title while the composer is open.
    function focusKeyboardField() {
        if (root.screen === "list" && store && store.isComposing && titleField)
            titleField.forceActiveFocus()
    }

    // The change animation (screens and the composer card) and the confirmation animation.
    component ChangeAnimation: NumberAnimation {
        duration: root.reduceMotion ? 120 : 420
        easing.type: root.reduceMotion ? Easing.OutQuad : Easing.OutBack
        easing.overshoot: 0.8
    }

    component Label11: Text {
        font.pixelSize: 11
        color: Tokens.dockText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
    }

    component SymbolButton: KorvelButton {
        id: symbolButton
        property string symbol
        property real symbolSize: 12
        property color tint: Tokens.dockSecondary
        property real frameWidth: 25
        property real frameHeight: 25
        property string label
        Accessible.name: label
        T.ToolTip.text: label
        T.ToolTip.visible: hovered && label.length > 0
        T.ToolTip.delay: Tokens.helpDelayMilliseconds
        contentItem: Item {
            implicitWidth: symbolButton.frameWidth
            implicitHeight: symbolButton.frameHeight
            opacity: symbolButton.enabled ? 1 : Tokens.disabledCheckOpacity
            SymbolIcon {
                anchors.centerIn: parent
                name: symbolButton.symbol
                pointSize: symbolButton.symbolSize
                color: symbolButton.tint
            }
        }
    }

    // An accent capsule with a title in the accent's contrasting colour.
    component CapsuleButton: KorvelButton {
        id: capsule
        property string title
        property string symbol
        property real titleSize: 12
        property real sidePadding: 18
        property real capsuleHeight: 35
        property bool spinning: false
        readonly property color ink: Tokens.contrastingText(root.accent)
        Accessible.name: title
        contentItem: Rectangle {
            implicitWidth: capsuleRow.implicitWidth + 2 * capsule.sidePadding
            implicitHeight: capsule.capsuleHeight
            radius: height / 2
            color: root.accent
            opacity: capsule.enabled ? 1 : Tokens.disabledControlOpacity
            Row {
                id: capsuleRow
                anchors.centerIn: parent
                spacing: 8
                Loader {
                    objectName: "capsuleSpinner"
                    active: capsule.spinning
                    visible: active
                    width: 14
                    height: 14
                    anchors.verticalCenter: parent.verticalCenter
                    source: "RemindersBusyIndicator.qml"
                }
                SymbolIcon {
                    visible: capsule.symbol.length > 0
                    anchors.verticalCenter: parent.verticalCenter
                    name: capsule.symbol
                    pointSize: capsule.titleSize
                    color: capsule.ink
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: capsule.title
                    font.pixelSize: capsule.titleSize
                    font.weight: Font.DemiBold
                    color: capsule.ink
                }
            }
        }
    }

    // A pop-up menu of list options bound to `current`, whose title the view model gives.
    component OptionMenu: KorvelButton {
        id: menuButton
        property ReminderListOptionsModel options
        property string current
        property string currentTitle
        property string label
        property bool showsLabel: false
        property real fontSize: 11
        signal picked(string value)
        Accessible.name: label
        Accessible.role: Accessible.ComboBox
        contentItem: Row {
            spacing: 6
            Text {
                visible: menuButton.showsLabel
                text: menuButton.label
                font.pixelSize: menuButton.fontSize
                color: Tokens.dockText
            }
            Text {
                text: menuButton.currentTitle
                font.pixelSize: menuButton.fontSize
                font.weight: Font.Medium
                color: root.accent
                textFormat: Text.PlainText
            }
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron.right"
                rotation: 90
                pointSize: 8
                color: root.accent
            }
        }
        onClicked: menu.popup(menuButton, 0, menuButton.height)
        KorvelMenu {
            id: menu
            Repeater {
                model: menuButton.options
                KorvelMenuItem {
                    id: option
                    required property string listId
                    required property string title
                    text: title
                    checkable: true
                    checked: listId === menuButton.current
                    onTriggered: {
                        menuButton.picked(option.listId)
                        // The press ticked the box; the current list decides it again.
                        checked = Qt.binding(() => option.listId === menuButton.current)
                    }
                }
            }
        }
    }

    // One field of the detail pane: the symbol, then the label above the value.
    component DetailField: Row {
        id: field
        property string label
        property string symbol
        property string value
        width: parent ? parent.width : 0
        spacing: 11
        Item {
            width: 17
            height: icon.height + 2
            SymbolIcon { id: icon; y: 2; anchors.horizontalCenter: parent.horizontalCenter; name: field.symbol; pointSize: 13; color: root.accent }
        }
        Column {
            width: field.width - 17 - 11
            spacing: 5
            Text { text: field.label; font.pixelSize: 10; color: Tokens.dockSecondary }
            Text {
                objectName: "detailFieldValue"
                width: parent.width
                text: field.value
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 12
                font.weight: Font.Medium
                color: Tokens.dockText
            }
        }
    }

    Column {
        id: frame
        x: 24
        y: 14
        width: root.width - 48
        spacing: 22

        // The connection prompt.
        Loader {
            objectName: "remindersPrompt"
            active: root.screen === "prompt"
            visible: active
            width: parent.width
            sourceComponent: Column {
                topPadding: 22
                bottomPadding: 22
                spacing: 20
                Text {
                    text: qsTr("Less to hold\nin your head.")
                    font.pixelSize: 31
                    font.letterSpacing: -0.9
                    color: Tokens.dockText
                }
                Text {
                    width: parent.width
                    text: root.store ? root.store.promptExplanation : ""
                    font.pixelSize: 12
                    lineHeight: 1.25
                    wrapMode: Text.Wrap
                    color: Tokens.dockSecondary
                }
                CapsuleButton {
                    objectName: "remindersConnectButton"
                    title: root.store ? root.store.promptButtonTitle : ""
                    spinning: root.store ? root.store.promptShowsSpinner : false
                    enabled: root.store ? root.store.promptEnabled : false
                    sidePadding: 19
                    capsuleHeight: 36
                    onClicked: root.store.promptAction()
                }
            }
        }

        // The list screen.
        Column {
            id: listScreen
            objectName: "remindersList"
            visible: root.screen === "list"
            width: parent.width
            spacing: 20
            opacity: visible ? 1 : 0
            Behavior on opacity { ChangeAnimation {} }

            Item {
                width: parent.width
                height: Math.max(headline.implicitHeight, newButton.implicitHeight)
                Column {
                    id: headline
                    spacing: 5
                    anchors.verticalCenter: parent.verticalCenter
                    Text {
                        text: qsTr("One thing at a time.")
                        font.pixelSize: 25
                        font.weight: Font.Medium
                        font.letterSpacing: -0.8
                        color: Tokens.dockText
                    }
                    Text {
                        objectName: "remindersCount"
                        text: root.store ? root.store.countText : ""
                        font.pixelSize: 11
                        color: Tokens.dockSecondary
                    }
                }
                SymbolButton {
                    id: newButton
                    objectName: "newReminderButton"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: root.store && root.store.isComposing ? "xmark" : "plus"
                    symbolSize: 17
                    tint: root.accent
                    frameWidth: 30
                    frameHeight: 34
                    label: root.store && root.store.isComposing ? qsTr("Close new reminder") : qsTr("New reminder")
                    enabled: root.store ? root.store.canCompose : false
                    onClicked: {
                        const field = root.titleField
                        root.store.toggleComposer()
                        if (root.store.isComposing)
                            root.titleField.forceActiveFocus()
                        else if (field)
                            field.focus = false
                    }
                }
            }

            Item {
                width: parent.width
                height: 25
                OptionMenu {
                    objectName: "remindersListPicker"
                    anchors.verticalCenter: parent.verticalCenter
                    label: qsTr("List")
                    options: root.store ? root.store.listOptions : null
                    current: root.store ? root.store.selectedListID : ""
                    currentTitle: root.store ? root.store.selectedListTitle : ""
                    onPicked: value => root.store.selectedListID = value
                }
                SymbolButton {
                    objectName: "refreshRemindersButton"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "arrow.clockwise"
                    label: qsTr("Refresh reminders")
                    onClicked: root.store.refresh()
                }
            }

            // The composer card.
            Rectangle {
                id: composerCard
                objectName: "reminderComposer"
                visible: root.store ? root.store.isComposing : false
                width: parent.width
                height: visible ? composer.implicitHeight + 32 : 0
                radius: 16
                color: Tokens.cardFill
                opacity: visible ? 1 : 0
                Behavior on opacity { ChangeAnimation {} }
                Loader {
                    id: composer
                    x: 16
                    y: 16
                    width: parent.width - 32
                    active: root.store ? root.store.isComposing : false
                    sourceComponent: Column {
                        readonly property alias titleField: composerTitle
                        spacing: 14
                        KorvelPlainField {
                            id: composerTitle
                            objectName: "reminderTitleField"
                            width: parent.width
                            placeholderText: qsTr("What needs doing?")
                            Accessible.name: qsTr("Reminder title")
                            font.pixelSize: 17
                            selectionColor: root.accent
                            text: root.store ? root.store.composerTitle : ""
                            onTextEdited: root.store.composerTitle = text
                            onAccepted: root.store.addReminder()
                        }
                        OptionMenu {
                            objectName: "reminderComposerList"
                            label: qsTr("List")
                            showsLabel: true
                            options: root.store ? root.store.writableListOptions : null
                            current: root.store ? root.store.composerListID : ""
                            currentTitle: root.store ? root.store.composerListTitle : ""
                            onPicked: value => root.store.composerListID = value
                        }
                        T.CheckBox {
                            id: remindBox
                            objectName: "remindMeAtBox"
                            checked: root.store ? root.store.hasDueDate : false
                            onToggled: root.store.hasDueDate = checked
                            text: qsTr("Remind me at")
                            Accessible.name: text
                            implicitWidth: indicator.width + 6 + boxLabel.implicitWidth
                            implicitHeight: 18
                            indicator: Rectangle {
                                width: 14
                                height: 14
                                y: 2
                                radius: 4
                                color: remindBox.checked ? root.accent : "transparent"
                                FocusRing { radius: 8; shown: remindBox.activeFocus }
                                border.width: remindBox.checked ? 0 : 1
                                border.color: Tokens.dockSecondary
                                SymbolIcon {
                                    anchors.centerIn: parent
                                    visible: remindBox.checked
                                    name: "checkmark"
                                    pointSize: 8
                                    color: Tokens.contrastingText(root.accent)
                                }
                            }
                            contentItem: Label11 {
                                id: boxLabel
                                leftPadding: 20
                                text: remindBox.text
                            }
                        }
                        ReminderTimeField {
                            objectName: "reminderTimeField"
                            visible: root.store ? root.store.hasDueDate : false
                            accent: root.accent
                            value: root.store ? root.store.dueDate : new Date()
                            onEdited: value => root.store.dueDate = value
                        }
                        Item {
                            width: parent.width
                            height: addButton.implicitHeight
                            CapsuleButton {
                                id: addButton
                                objectName: "addReminderButton"
                                anchors.right: parent.right
                                title: qsTr("Add reminder")
                                titleSize: 11
                                sidePadding: 15
                                capsuleHeight: 30
                                enabled: root.store ? root.store.canAdd : false
                                onClicked: root.store.addReminder()
                            }
                        }
                    }
                }
            }

            // The list area.
            Loader {
                active: root.store ? root.store.showsProgress : false
                visible: active
                height: active ? 20 + 60 : 0
                source: "RemindersBusyIndicator.qml"
                onLoaded: {
                    item.topPadding = 30
                    item.bottomPadding = 30
                }
            }
            // Only the rows in the panel's view are made.
            ViewportListView {
                id: rows
                objectName: "reminderRows"
                width: parent.width
                visible: rows.count > 0
                model: root.store && !root.store.showsProgress ? root.store.rows : null
                delegate: Item {
                    id: row
                    required property string reminderId
                    required property string title
                    required property string listTitle
                    required property bool canComplete
                    required property string completeLabel
                    required property string openLabel
                    required property string dueText
                    required property bool overdue
                    objectName: "reminderRow"
                    width: ListView.view.width
                    height: rowContent.implicitHeight + 32
                    Row {
                        id: rowContent
                        y: 16
                        width: parent.width
                        spacing: 13
                        KorvelButton {
                            objectName: "completeReminderButton"
                            enabled: row.canComplete
                            Accessible.name: row.completeLabel
                            contentItem: Item {
                                implicitWidth: 24
                                implicitHeight: 25
                                opacity: parent.enabled ? 1 : Tokens.disabledCheckOpacity
                                Rectangle {
                                    anchors.centerIn: parent
                                    width: 17.7
                                    height: 17.7
                                    radius: width / 2
                                    color: "transparent"
                                    border.width: 1.3
                                    border.color: Tokens.withOpacity(root.accent, Tokens.checkRingAlpha)
                                }
                            }
                            onClicked: root.store.complete(row.reminderId)
                        }
                        KorvelButton {
                            objectName: "openReminderButton"
                            width: parent.width - 24 - 13
                            Accessible.name: row.openLabel
                            RowKeys.stepsRows: true
                            contentItem: Item {
                                implicitHeight: textColumn.implicitHeight
                                Column {
                                    id: textColumn
                                    width: parent.width - 8 - 10
                                    spacing: 6
                                    Text {
                                        width: parent.width
                                        text: row.title
                                        textFormat: Text.PlainText
                                        font.pixelSize: 14
                                        font.weight: Font.Medium
                                        color: Tokens.dockText
                                        wrapMode: Text.Wrap
                                        maximumLineCount: 3
                                        elide: Text.ElideRight
                                    }
                                    Row {
                                        spacing: 7
                                        Text {
                                            objectName: "reminderDueText"
                                            visible: text.length > 0
                                            text: row.dueText
                                            font.pixelSize: 10
                                            color: row.overdue ? Tokens.dockCoral : Tokens.dockSecondary
                                        }
                                        Text {
                                            visible: text.length > 0
                                            text: row.listTitle
                                            textFormat: Text.PlainText
                                            font.pixelSize: 10
                                            color: Tokens.dockSecondary
                                            elide: Text.ElideRight
                                        }
                                    }
                                }
                                SymbolIcon {
                                    anchors.right: parent.right
                                    y: 5
                                    name: "chevron.right"
                                    pointSize: 9
                                    color: Tokens.dockSecondary
                                }
                            }
                            onClicked: root.store.open(row.reminderId)
                        }
                    }
                    Rectangle {
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: 1
                        color: Tokens.separator
                    }
                }
            }
            Column {
                objectName: "remindersEmpty"
                visible: root.store ? !root.store.showsProgress && rows.count === 0 : false
                width: parent.width
                topPadding: 20
                bottomPadding: 20
                spacing: 10
                Text {
                    text: qsTr("A lighter list.\nA clearer head.")
                    font.pixelSize: 29
                    font.letterSpacing: -0.8
                    color: Tokens.dockText
                }
                Text {
                    width: parent.width
                    text: root.store ? root.store.emptyText : ""
                    font.pixelSize: 12
                    wrapMode: Text.Wrap
                    color: Tokens.dockSecondary
                }
            }
        }

        // The detail pane of the selected reminder.
        Item {
            id: detailPane
            objectName: "reminderDetail"
            readonly property var reminder: root.store ? root.store.detail : ({})
            readonly property bool shown: root.screen === "detail"
            visible: shown || opacity > 0
            height: shown ? details.implicitHeight : 0
            width: parent.width
            opacity: shown ? 1 : 0
            // No animation at all under the view's reduce-motion value.
            Behavior on opacity {
                enabled: !root.reduceMotion
                NumberAnimation { duration: 420; easing.type: Easing.OutCubic }
            }

            Loader {
                id: details
                width: parent.width
                active: detailPane.shown || detailPane.opacity > 0
                sourceComponent: Column {
                    spacing: 22
                    KorvelButton {
                        objectName: "allRemindersButton"
                        Accessible.name: qsTr("All reminders")
                        contentItem: Row {
                            spacing: 5
                            topPadding: 5
                            bottomPadding: 5
                            SymbolIcon { anchors.verticalCenter: parent.verticalCenter; name: "chevron.left"; pointSize: 11; color: Tokens.dockSecondary }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: qsTr("All reminders")
                                font.pixelSize: 11
                                font.weight: Font.Medium
                                color: Tokens.dockSecondary
                            }
                        }
                        onClicked: root.store.closeDetail()
                    }
                    Column {
                        width: parent.width
                        spacing: 12
                        Row {
                            spacing: 5
                            SymbolIcon { anchors.verticalCenter: parent.verticalCenter; name: "checklist"; pointSize: 10; color: root.accent }
                            Text { text: qsTr("Reminder"); font.pixelSize: 10; font.weight: Font.Medium; color: root.accent }
                        }
                        TextEdit {
                            objectName: "reminderDetailTitle"
                            width: parent.width
                            readOnly: true
                            selectByMouse: true
                            textFormat: TextEdit.PlainText
                            wrapMode: TextEdit.Wrap
                            text: detailPane.reminder.title ?? ""
                            font.pixelSize: 22
                            font.weight: Font.Medium
                            font.letterSpacing: -0.4
                            color: Tokens.dockText
                            selectionColor: root.accent
                        }
                    }
                    Rectangle {
                        width: parent.width
                        height: fields.implicitHeight + 32
                        radius: 15
                        color: Tokens.cardFill
                        Column {
                            id: fields
                            x: 16
                            y: 16
                            width: parent.width - 32
                            spacing: 17
                            DetailField {
                                label: qsTr("List", "Reminders list a reminder belongs to")
                                symbol: "list.bullet"
                                value: detailPane.reminder.listTitle ?? ""
                            }
                            DetailField {
                                objectName: "reminderDueField"
                                label: detailPane.reminder.dueField ?? ""
                                symbol: detailPane.reminder.dueSymbol ?? "clock"
                                value: detailPane.reminder.dueText ?? ""
                            }
                        }
                    }
                    Rectangle {
                        objectName: "reminderMeetingCard"
                        visible: detailPane.reminder.meetingTitle !== undefined
                        width: parent.width
                        height: visible ? meeting.implicitHeight + 32 : 0
                        radius: 15
                        color: Tokens.withOpacity(root.accent, Tokens.accentPanelCardAlpha)
                        Column {
                            id: meeting
                            x: 16
                            y: 16
                            width: parent.width - 32
                            spacing: 10
                            Row {
                                spacing: 5
                                SymbolIcon { anchors.verticalCenter: parent.verticalCenter; name: "waveform"; pointSize: 10; color: Tokens.dockSecondary }
                                Text { text: qsTr("From your meeting"); font.pixelSize: 10; font.weight: Font.Medium; color: Tokens.dockSecondary }
                            }
                            Text {
                                width: parent.width
                                text: detailPane.reminder.meetingTitle ?? ""
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font.pixelSize: 13
                                font.weight: Font.Medium
                                color: Tokens.dockText
                            }
                            KorvelButton {
                                objectName: "openMeetingNotesButton"
                                Accessible.name: qsTr("Open meeting notes")
                                contentItem: Row {
                                    spacing: 5
                                    topPadding: 4
                                    bottomPadding: 4
                                    SymbolIcon { anchors.verticalCenter: parent.verticalCenter; name: "arrow.up.right"; pointSize: 11; color: root.accent }
                                    Text {
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: qsTr("Open meeting notes")
                                        font.pixelSize: 11
                                        font.weight: Font.Medium
                                        color: root.accent
                                    }
                                }
                                onClicked: root.store.openMeetingNotes(detailPane.reminder.id)
                            }
                        }
                    }
                    CapsuleButton {
                        objectName: "markCompleteButton"
                        title: qsTr("Mark complete")
                        symbol: "checkmark"
                        enabled: detailPane.reminder.canComplete ?? false
                        onClicked: root.store.complete(detailPane.reminder.id)
                    }
                }
            }
        }

        // The error line.
        Item {
            objectName: "remindersErrorLine"
            visible: root.store ? root.store.error.length > 0 : false
            width: parent.width
            height: visible ? Math.max(errorText.implicitHeight, 20) : 0
            Label11 {
                id: errorText
                objectName: "remindersErrorText"
                width: parent.width - 20 - 12
                text: root.store ? root.store.error : ""
                color: Tokens.dockCoral
            }
            SymbolButton {
                objectName: "dismissErrorButton"
                anchors.right: parent.right
                symbol: "xmark"
                symbolSize: 10
                frameWidth: 20
                frameHeight: 20
                label: qsTr("Dismiss error")
                onClicked: root.store.dismissError()
            }
        }
    }
}
