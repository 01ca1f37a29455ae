import QtQuick
import QtQuick.Controls
import Korvel.Rendering.Design
import Korvel.Modules.Recorder

// The recorder module's panel: Capture, Library (list or one recording's detail) and, when
// the rail hands in `meetingContent`, Meetings. The rail's scroll view reads `openDetailId`
// and `passageTarget` and scrolls to `rowItem(id)` / `passageItem(target)`. Tab reaches the
// shown section's tab, Left and Right go to the tab beside it; Ctrl+Tab, Ctrl+Shift+Tab,
// Ctrl+Page Down and Ctrl+Page Up change the section from anywhere in the panel.
Item {
    id: root
    property RecorderPanelStore store
    property Component meetingContent: null
    readonly property color accent: Korvlet.accent
    readonly property string openDetailId: panel.openDetailId
    readonly property var passageTarget: panel.passageTarget
    readonly property alias panel: panel

    implicitWidth: 360
    implicitHeight: content.implicitHeight + 36

    RecorderPanel {
        id: panel
        store: root.store
        hasMeetingContent: root.meetingContent !== null
    }
    Component.onCompleted: panel.appeared()
    Keys.onPressed: event => {
        const step = KeyboardNavigation.tabStep(event.key, event.modifiers)
        if (step === 0)
            return
        root.stepSection(step)
        event.accepted = true
    }
    // Shows the section `step` on from the shown one and gives its tab the keys.
    function stepSection(step) {
        panel.selectAdjacentSection(step)
        for (let i = 0; i < tabButtons.count; ++i) {
            const tab = tabButtons.itemAt(i)
            if (tab && tab.selected)
                tab.forceActiveFocus(Qt.TabFocusReason)
        }
    }

    function rowItem(id) {
        const row = panel.rows.rowOfRecording(id)
        return row >= 0 ? rows.itemAt(row) : null
    }
    function passageItem(target) {
        if (!target || !detailLoader.item || target.recordingId !== panel.openDetailId)
            return null
        return detailLoader.item.passageItem(target.passageIndex)
    }

    Column {
        id: content
        x: 24; y: 12
        width: root.width - 48
        spacing: 22

        // Tab bar
        Item {
            width: parent.width
            height: 35
            Rectangle {
                height: 35
                width: tabs.implicitWidth + 6
                radius: height / 2
                color: Tokens.subtleFill
                Row {
                    id: tabs
                    x: 3; y: 3
                    spacing: 3
                    Accessible.role: Accessible.PageTabList
                    Repeater {
                        id: tabButtons
                        model: panel.sections
                        KorvelButton {
                            id: tab
                            objectName: "tab" + modelData
                            required property string modelData
                            readonly property bool selected: panel.section === modelData
                            focusPolicy: selected ? Qt.TabFocus : Qt.NoFocus
                            implicitWidth: tabLabel.implicitWidth + 28
                            implicitHeight: 29
                            Accessible.role: Accessible.PageTab
                            Accessible.name: tabTitle.text
                            Accessible.selected: selected
                            onClicked: panel.selectSection(modelData)
                            Keys.onLeftPressed: root.stepSection(-1)
                            Keys.onRightPressed: root.stepSection(1)
                            background: Rectangle { radius: height / 2; color: Tokens.withOpacity(Tokens.selectedTabFill, tab.selected ? 1 : 0) }
                            contentItem: Item {
                                Row {
                                    id: tabLabel
                                    anchors.centerIn: parent
                                    spacing: 6
                                    Text {
                                        id: tabTitle
                                        text: tab.modelData === "Capture" ? qsTr("Capture") : tab.modelData === "Library" ? qsTr("Library") : qsTr("Meetings")
                                        font.pixelSize: 12; font.weight: Font.Medium
                                        color: tab.selected ? Tokens.dockText : Tokens.dockSecondary
                                    }
                                    Text {
                                        visible: tab.modelData === "Library" && panel.libraryCountText.length > 0
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: panel.libraryCountText
                                        font.pixelSize: 10; font.weight: Font.Medium; font.family: "monospace"
                                        color: Tokens.dockSecondary
                                    }
                                }
                            }
                        }
                    }
                }
            }
            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 12
                visible: panel.recordingBadge.length > 0
                Rectangle { anchors.verticalCenter: parent.verticalCenter; width: 5; height: 5; radius: 2.5; color: root.accent }
                Text {
                    text: panel.recordingBadge
                    font.pixelSize: 9; font.weight: Font.DemiBold; font.letterSpacing: 1.4
                    color: root.accent
                }
            }
        }

        // Capture
        Column {
            objectName: "capture"
            visible: panel.section === "Capture"
            width: parent.width
            spacing: 18
            Column {
                anchors.horizontalCenter: parent.horizontalCenter
                topPadding: 6
                spacing: 6
                Text {
                    objectName: "statusText"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: panel.statusText
                    font.pixelSize: 11; font.weight: Font.Medium
                    color: root.store && root.store.isRecording ? root.accent : Tokens.dockSecondary
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: panel.elapsedText
                    font.pixelSize: 56; font.weight: Font.Light; font.letterSpacing: -2
                    color: Tokens.dockText
                    Accessible.name: qsTr("Recording duration")
                    Accessible.description: text
                }
            }
            RecorderWaveform {
                x: 20
                width: parent.width - 40
                height: 36
                samples: panel.meterLevels
                isActive: panel.meterIsActive
            }
            Column {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 8
                RecordActuator {
                    id: recordButton
                    objectName: "recordButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    isRecording: root.store ? root.store.isRecording : false
                    enabled: panel.canToggleRecording
                    Accessible.name: isRecording ? qsTr("Stop recording") : qsTr("Start recording")
                    // None while recording: it would cover the waveform, and the hint below says it.
                    ToolTip.visible: hovered && !isRecording
                    ToolTip.delay: Tokens.helpDelayMilliseconds
                    ToolTip.text: qsTr("Record from your microphone")
                    onClicked: panel.toggleRecording()
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: panel.hintText
                    font.pixelSize: 12; font.weight: Font.Medium
                    color: Tokens.dockText
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("Saved on this computer")
                    font.pixelSize: 10
                    color: Tokens.dockSecondary
                }
            }
            RecorderModelContent { width: parent.width; panel: root.panel; accent: root.accent }
        }

        // Library list
        Column {
            id: library
            objectName: "library"
            visible: panel.section === "Library" && panel.openDetailId.length === 0
            width: parent.width
            spacing: 22

            Rectangle {
                width: parent.width
                height: 46
                radius: 12
                color: searchInput.activeFocus ? Tokens.fieldFillFocused : Tokens.fieldFill
                FocusRing { radius: 14; shown: searchInput.activeFocus }
                Row {
                    x: 14
                    width: parent.width - 28
                    height: parent.height
                    spacing: 10
                    SymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 14; height: 14; pointSize: 14
                        name: "magnifyingglass"
                        color: Tokens.dockSecondary
                    }
                    TextInput {
                        id: searchInput
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 24 - (clearButton.visible ? clearButton.width + 10 : 0)
                        text: root.store ? root.store.query : ""
                        onTextEdited: panel.setQuery(text)
                        font.pixelSize: 14
                        color: Tokens.dockText
                        selectionColor: Tokens.withOpacity(root.accent, Tokens.textSelectionAlpha)
                        clip: true
                        activeFocusOnTab: true
                        Accessible.role: Accessible.EditableText
                        Accessible.name: qsTr("Search every transcript")
                        Text {
                            visible: searchInput.text.length === 0
                            text: qsTr("Search every transcript")
                            font: searchInput.font
                            color: Tokens.dockSecondary
                        }
                    }
                    KorvelButton {
                        id: clearButton
                        anchors.verticalCenter: parent.verticalCenter
                        visible: root.store && root.store.query.length > 0
                        Accessible.name: qsTr("Clear search")
                        onClicked: panel.clearQuery()
                        contentItem: SymbolIcon { width: 14; height: 14; pointSize: 14; name: "xmark.circle.fill"; color: Tokens.dockSecondary }
                    }
                }
            }
            Text {
                visible: root.store && root.store.libraryError.length > 0
                width: parent.width
                text: root.store ? root.store.libraryError : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 12
                color: Tokens.dockCoral
            }
            // Only the rows in the panel's view are made.
            ViewportListView {
                id: rows
                visible: panel.rows.count > 0
                width: parent.width
                model: panel.rows
                delegate: SwipeDeleteRow {
                    id: swipeRow
                    required property string recordingId
                    required property string dateText
                    required property string timeText
                    required property string durationText
                    required property string preview
                    required property bool isSelected
                    required property bool isCurrent
                    required property bool canPlay
                    itemId: recordingId
                    focusControl: openButton
                    // 10 beyond the panel's inset, so the ring inside it clears the row's content.
                    x: -10
                    width: ListView.view.width + 20
                    height: clipRow.implicitHeight
                    onDeleted: panel.deleteRecording(recordingId)
                    TapHandler {
                        acceptedButtons: Qt.RightButton
                        onTapped: rowMenu.popup()
                    }
                    KorvelMenu {
                        id: rowMenu
                        KorvelMenuItem { text: qsTr("Delete"); onTriggered: panel.deleteRecording(swipeRow.recordingId) }
                    }
                    Column {
                        id: clipRow
                        objectName: "recordingRow"
                        x: 10
                        width: swipeRow.width - 20
                        Row {
                            width: parent.width
                            topPadding: 14; bottomPadding: 14
                            spacing: 14
                            RecorderPlayButton { row: swipeRow; panel: root.panel }
                            KorvelButton {
                                    id: openButton
                                    objectName: "openRecording"
                                width: parent.width - 52
                                drawsFocusRing: false
                                Accessible.name: swipeRow.dateText
                                    RowKeys.menu: rowMenu
                                ToolTip.visible: hovered
                                ToolTip.delay: Tokens.helpDelayMilliseconds
                                ToolTip.text: qsTr("Open recording")
                                onClicked: {
                                    searchInput.focus = false
                                    panel.openRecording(swipeRow.recordingId)
                                }
                                contentItem: Column {
                                    spacing: 7
                                    RecorderMetadata { width: parent.width; row: swipeRow }
                                    Text {
                                        width: parent.width
                                        text: swipeRow.preview
                                        textFormat: Text.PlainText
                                        font.pixelSize: 12
                                        color: Tokens.dockSecondary
                                        wrapMode: Text.Wrap
                                        maximumLineCount: 2
                                        elide: Text.ElideRight
                                    }
                                }
                            }
                        }
                        Rectangle { width: parent.width; height: 1; color: Tokens.separator }
                    }
                }
            }
            Column {
                visible: panel.rows.count === 0
                width: parent.width
                topPadding: 16
                spacing: 12
                height: Math.max(implicitHeight, 190)
                Text {
                    width: parent.width
                    text: panel.emptyTitle
                    wrapMode: Text.Wrap
                    font.pixelSize: 20; font.weight: Font.Medium; font.letterSpacing: -0.4
                    color: Tokens.dockText
                }
                Text {
                    width: parent.width
                    text: panel.emptyHint
                    wrapMode: Text.Wrap
                    font.pixelSize: 12
                    color: Tokens.dockSecondary
                }
            }
        }

        // Detail
        Loader {
            id: detailLoader
            objectName: "detail"
            width: parent.width
            active: panel.openDetailId.length > 0
            visible: active
            sourceComponent: RecorderDetail { width: detailLoader.width; panel: root.panel; accent: root.accent }
        }

        Loader {
            active: panel.section === "Meetings" && root.meetingContent !== null
            visible: active
            width: parent.width
            sourceComponent: root.meetingContent
        }

        Text {
            visible: root.store && root.store.errorMessage.length > 0
            width: parent.width
            text: root.store ? root.store.errorMessage : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 12
            color: Tokens.dockCoral
        }
    }
}
