import QtQuick
import QtQuick.Controls
import Korvel.Rendering.Design
import Korvel.Meetings.Search.Views

// The whole content of the meeting search window: the header, the search-or-ask field with
// the scope row under it, the store's error, and the calendar column beside the timeline.
// A chosen hit opens in a sheet over the window. State and rules live in `view` and its
// parts: `filters`, `calendar`, `timeline`, `selection` and `question`. Escape in the field
// clears what it holds, and is left to the window (which closes) once it is empty; Ctrl+Tab,
// Ctrl+Shift+Tab, Ctrl+Page Down and Ctrl+Page Up change the scope.
Item {
    id: root
    property QtObject model
    property QtObject store
    property QtObject ask
    // The detail view's clipboard, mail composer and save dialog (`MeetingDetailServices`).
    property QtObject services
    readonly property color accent: KorvelSettingsTheme.accent
    readonly property alias view: viewModel
    readonly property alias searchField: input

    Korvlet.accent: accent

    MeetingSearchViewModel {
        id: viewModel
        model: root.model
        store: root.store
        ask: root.ask
        accent: root.accent
        width: root.width
        height: root.height
        onFocusSearchRequested: input.forceActiveFocus()
    }

    // The sheet shows the open hit. A hit taken while the window is made, before the view is in
    // it and the sheet can open, opens it once the window shows.
    function followSelection() {
        if (!viewModel.selection.hasSelection)
            sheet.close()
        else if (root.Window.window)
            sheet.open()
    }
    function shown() {
        viewModel.shown()
        followSelection()
    }

    Component.onCompleted: root.shown()
    Keys.onPressed: event => {
        const step = KeyboardNavigation.tabStep(event.key, event.modifiers)
        if (step === 0 || !viewModel.filters)
            return
        scopePicker.move(step)
        event.accepted = true
    }
    Connections {
        target: root.Window.window
        function onVisibleChanged() {
            if (root.Window.window && root.Window.window.visible)
                root.shown()
        }
    }

    KorvelSettingsBackdrop { anchors.fill: parent }

    Column {
        id: content
        x: 24
        y: 23
        width: root.width - 48
        height: root.height - 47
        spacing: 20

        // Header.
        Item {
            width: parent.width
            height: 27
            Row {
                x: 4
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10
                KorvelSettingsMark {
                    width: 22; height: 22
                    anchors.verticalCenter: parent.verticalCenter
                    color: root.accent
                    Accessible.ignored: true
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Meetings")
                    font.pixelSize: 17
                    font.weight: Font.Medium
                    font.letterSpacing: -0.3
                    color: Tokens.dockText
                }
            }
            Row {
                anchors.right: parent.right
                anchors.rightMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                spacing: 5
                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 11; height: 11; pointSize: 10.5
                    name: "internaldrive"
                    color: Tokens.dockSecondary
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Saved on this computer")
                    font.pixelSize: 11
                    color: Tokens.dockSecondary
                }
            }
        }

        // Search area: the field, then the scope row.
        Column {
            id: searchArea
            width: parent.width
            spacing: 14

            Item {
                id: field
                width: parent.width
                height: 48
                KorvelSettingsGlassSurface { anchors.fill: parent; radius: 15 }
                Rectangle { anchors.fill: parent; radius: 15; color: Tokens.searchFieldShade }
                Rectangle {
                    anchors.fill: parent
                    radius: 15
                    color: "transparent"
                    border.color: root.accent
                    border.width: 0.75
                    opacity: input.activeFocus ? Tokens.focusGlowOpacity : 0
                    Behavior on opacity { enabled: !Tokens.reducesMotion; KorvelSettingsSpring { spring: "control" } }
                }
                FocusRing { radius: 17; shown: input.activeFocus }
                Item {
                    id: statusIcon
                    x: 16
                    width: 20; height: 20
                    anchors.verticalCenter: parent.verticalCenter
                    SymbolIcon {
                        anchors.centerIn: parent
                        width: 16; height: 16; pointSize: 16
                        name: "magnifyingglass"
                        color: root.accent
                        opacity: viewModel.filters.showsSearchProgress ? 0 : 1
                    }
                    DockSpinner {
                        anchors.centerIn: parent
                        width: 20; height: 20
                        scale: 0.8
                        running: viewModel.filters.showsSearchProgress
                        opacity: viewModel.filters.showsSearchProgress ? 1 : 0
                        Accessible.ignored: !viewModel.filters.showsSearchProgress
                    }
                }
                TextInput {
                    id: input
                    objectName: "searchField"
                    x: statusIcon.x + statusIcon.width + 12
                    width: (askButton.visible ? askButton.x - 12 : clearButton.x - 12) - x
                    anchors.verticalCenter: parent.verticalCenter
                    clip: true
                    text: root.model ? root.model.query : ""
                    font.pixelSize: 14
                    color: Tokens.dockText
                    selectionColor: Tokens.withAlpha(root.accent, Tokens.textSelectionAlpha)
                    activeFocusOnTab: true
                    Accessible.role: Accessible.EditableText
                    Accessible.name: qsTr("Search all meetings")
                    onTextEdited: if (root.model) root.model.query = text
                    Keys.onEscapePressed: event => {
                        event.accepted = input.text.length > 0
                        if (event.accepted)
                            viewModel.filters.clearQuery()
                    }
                    Keys.onReturnPressed: viewModel.question.submit()
                    Keys.onEnterPressed: viewModel.question.submit()
                    Text {
                        anchors.fill: parent
                        visible: input.text.length === 0
                        text: qsTr("Search, or ask a question about your meetings")
                        font: input.font
                        color: Tokens.dockSecondary
                        elide: Text.ElideRight
                    }
                }
                KorvelSettingsPressStyle {
                    id: askButton
                    objectName: "askButton"
                    visible: viewModel.question.showsAsk
                    x: clearButton.x - 12 - width
                    anchors.verticalCenter: parent.verticalCenter
                    Accessible.name: qsTr("Ask your meetings")
                    ToolTip.visible: hovered
                    ToolTip.delay: Tokens.helpDelayMilliseconds
                    ToolTip.text: qsTr("Ask your meetings. Korvel answers on this computer from your saved notes and transcripts.")
                    onClicked: viewModel.question.askNow()
                    contentItem: Item {
                        implicitWidth: askLabel.implicitWidth + 20
                        implicitHeight: 26
                        Rectangle {
                            anchors.fill: parent
                            radius: height / 2
                            color: Tokens.withAlpha(root.accent, Tokens.accentBadgeAlpha)
                        }
                        Row {
                            id: askLabel
                            anchors.centerIn: parent
                            spacing: 5
                            SymbolIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 11; height: 11; pointSize: 11
                                name: "sparkles"
                                color: root.accent
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: qsTr("Ask")
                                font.pixelSize: 11
                                font.weight: Font.Medium
                                color: root.accent
                            }
                        }
                    }
                }
                KorvelSettingsPressStyle {
                    id: clearButton
                    objectName: "clearButton"
                    x: field.width - 16 - width
                    anchors.verticalCenter: parent.verticalCenter
                    enabled: viewModel.filters.showsClear
                    opacity: viewModel.filters.showsClear ? 1 : 0
                    Accessible.ignored: !viewModel.filters.showsClear
                    Accessible.name: qsTr("Clear meeting search")
                    onClicked: viewModel.filters.clearQuery()
                    contentItem: Item {
                        implicitWidth: 24; implicitHeight: 28
                        SymbolIcon {
                            anchors.centerIn: parent
                            width: 13; height: 13; pointSize: 13
                            name: "xmark.circle.fill"
                            color: Tokens.dockSecondary
                        }
                    }
                }
            }

            // Scope row.
            Item {
                width: parent.width
                height: 35
                Row {
                    x: 3
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 16
                    MeetingSearchScopePicker {
                        id: scopePicker
                        width: 386
                        anchors.verticalCenter: parent.verticalCenter
                        filters: viewModel.filters
                    }
                    MeetingSearchFilterMenu {
                        objectName: "topicMenu"
                        anchors.verticalCenter: parent.verticalCenter
                        accent: root.accent
                        title: qsTr("Topic")
                        symbol: "tag"
                        label: viewModel.filters.topicLabel
                        selected: viewModel.filters.hasTopic
                        options: viewModel.filters.topicOptions
                        enabled: viewModel.filters.topicEnabled
                        help: viewModel.filters.topicHelp
                        Accessible.name: qsTr("Meeting topic")
                        onChosen: (index) => viewModel.filters.chooseTopic(index)
                    }
                    MeetingSearchFilterMenu {
                        objectName: "personMenu"
                        anchors.verticalCenter: parent.verticalCenter
                        accent: root.accent
                        title: qsTr("Person")
                        symbol: "person"
                        label: viewModel.filters.personLabel
                        selected: viewModel.filters.hasPerson
                        options: viewModel.filters.personOptions
                        enabled: viewModel.filters.personEnabled
                        help: viewModel.filters.personHelp
                        Accessible.name: qsTr("Meeting person")
                        onChosen: (index) => viewModel.filters.choosePerson(index)
                    }
                }
                Row {
                    objectName: "counts"
                    anchors.right: parent.right
                    anchors.rightMargin: 3
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6
                    Text {
                        objectName: "meetingCount"
                        text: viewModel.filters.meetingCountText
                        font.pixelSize: 11
                        color: Tokens.dockSecondary
                    }
                    Text {
                        visible: viewModel.filters.showsHitCount
                        text: "\u00B7"
                        font.pixelSize: 11
                        color: Tokens.dockSecondary
                    }
                    Text {
                        objectName: "hitCount"
                        visible: viewModel.filters.showsHitCount
                        text: viewModel.filters.hitCountText
                        font.pixelSize: 11
                        color: Tokens.dockSecondary
                    }
                }
            }
        }

        // The store's error.
        Item {
            id: errorRow
            objectName: "errorRow"
            visible: viewModel.filters.errorMessage.length > 0
            width: parent.width
            height: visible ? Math.max(24, errorText.implicitHeight) : 0
            SymbolIcon {
                id: errorIcon
                anchors.verticalCenter: parent.verticalCenter
                width: 12; height: 12; pointSize: 12
                name: "exclamationmark.circle"
                color: Tokens.dockCoral
            }
            Text {
                id: errorText
                x: errorIcon.width + 8
                width: parent.width - x - 32
                anchors.verticalCenter: parent.verticalCenter
                text: viewModel.filters.errorMessage
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 11
                color: Tokens.dockCoral
            }
            KorvelButton {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                Accessible.name: qsTr("Dismiss error")
                onClicked: viewModel.filters.dismissError()
                contentItem: Item {
                    implicitWidth: 24; implicitHeight: 24
                    SymbolIcon {
                        anchors.centerIn: parent
                        width: 10; height: 10; pointSize: 10
                        name: "xmark"
                        color: Tokens.dockCoral
                    }
                }
            }
        }

        // Calendar column and timeline.
        Item {
            id: mainRow
            width: parent.width
            height: content.height - 27 - searchArea.height - 2 * content.spacing
                    - (errorRow.visible ? errorRow.height + content.spacing : 0)
            MeetingSearchSidebar {
                id: sidebar
                width: viewModel.sidebarWidth
                height: parent.height
                calendar: viewModel.calendar
                compact: viewModel.compact
                accent: root.accent
            }
            MeetingSearchTimeline {
                x: sidebar.width + 18
                width: parent.width - x
                height: parent.height
                timeline: viewModel.timeline
                calendar: viewModel.calendar
                filters: viewModel.filters
                selection: viewModel.selection
                question: viewModel.question
                query: root.model ? root.model.query : ""
                ask: root.ask
                store: root.store
                accent: root.accent
            }
        }
    }

    Popup {
        id: sheet
        objectName: "detailSheet"
        parent: Overlay.overlay
        modal: true
        dim: true
        padding: 0
        width: 640
        height: viewModel.detailHeight
        x: parent ? Math.round((parent.width - width) / 2) : 0
        y: parent ? Math.round((parent.height - height) / 2) : 0
        closePolicy: Popup.CloseOnEscape
        focus: true
        background: Item {}
        Overlay.modal: Rectangle { color: Tokens.modalScrim }
        readonly property FocusReturn focusReturn: FocusReturn { popup: sheet }
        contentItem: MeetingSearchDetail {
            detail: viewModel.selection.detail
            services: root.services
            accent: root.accent
            onCloseRequested: sheet.close()
        }
        onClosed: viewModel.selection.closeDetail()
    }
    Connections {
        target: viewModel.selection
        function onSelectionChanged() { root.followSelection() }
    }
}
