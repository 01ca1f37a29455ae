import QtQuick
import QtQuick.Controls
import Korvel.Rendering.Design
import Korvel.Meetings.Views

// The strip of a meeting being recorded: how long, recording, paused or saving; pause,
// stop and save, mark a moment; what is captured; the pending automatic stop; the live
// transcript's slot; the link back to the rail's recording peek.
Item {
    id: root
    property QtObject store
    property RailPeeks activity: null
    // The live transcript's view, when it exists; the slot stays empty until then.
    property Component liveTranscript: null
    readonly property color accent: Korvlet.accent
    readonly property alias model: strip

    MeetingRecordingStripModel { id: strip; store: root.store; activity: root.activity }

    implicitWidth: 320
    implicitHeight: column.implicitHeight + 32

    Rectangle { anchors.fill: parent; radius: 15; color: Tokens.cardFill }

    Column {
        id: column
        x: 16; y: 16
        width: root.width - 32
        spacing: 17
        move: Transition { enabled: !Tokens.reducesMotion; NumberAnimation { properties: "y"; duration: 200 } }

        // Timer row
        Item {
            id: timerRow
            width: parent.width
            height: Math.max(timer.height, buttons.height)
            readonly property real spacing: 14
            // A narrow strip keeps the stop button to its symbol, with its title as a tooltip.
            TextMetrics { id: stopTitle; text: qsTr("Stop and save"); font.pixelSize: 12; font.weight: Font.DemiBold }
            readonly property bool showsStopTitle:
                timer.width + pauseButton.width + stopTitle.advanceWidth + 9 + 7 + 28 + 2 * spacing <= width
            Column {
                id: timer
                anchors.verticalCenter: parent.verticalCenter
                spacing: 7
                Row {
                    spacing: 6
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 5; height: 5; radius: 2.5
                        color: strip.dotTone === "secondary" ? Tokens.dockSecondary : Tokens.dockCoral
                    }
                    Text {
                        objectName: "stripStateWord"
                        text: strip.stateWord
                        font.pixelSize: 9; font.weight: Font.DemiBold; font.letterSpacing: 1.3
                        color: Tokens.dockSecondary
                    }
                }
                Text {
                    objectName: "stripElapsed"
                    text: strip.elapsedText
                    font.pixelSize: 34; font.weight: Font.Light; font.letterSpacing: -0.7
                    color: Tokens.dockText
                    Accessible.name: qsTr("Recording duration")
                    Accessible.description: text
                }
            }
            Row {
                id: buttons
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: timerRow.spacing
                KorvelButton {
                    id: pauseButton
                    objectName: "stripPauseButton"
                    anchors.verticalCenter: parent.verticalCenter
                    enabled: strip.canPause
                    Accessible.name: strip.pauseLabel
                    ToolTip.visible: hovered
                    ToolTip.delay: Tokens.helpDelayMilliseconds
                    ToolTip.text: strip.pauseHelp
                    onClicked: strip.togglePause()
                    contentItem: Item {
                        implicitWidth: 34; implicitHeight: 34
                        opacity: pauseButton.enabled ? 1 : Tokens.disabledControlOpacity
                        Rectangle { anchors.fill: parent; radius: 17; color: Tokens.withOpacity(root.accent, Tokens.accentPillAlpha) }
                        SymbolIcon { anchors.centerIn: parent; width: 12; height: 12; pointSize: 12; name: strip.pauseSymbol; color: root.accent }
                    }
                }
                KorvelButton {
                    id: stopButton
                    objectName: "stripStopButton"
                    anchors.verticalCenter: parent.verticalCenter
                    enabled: strip.canStop
                    Accessible.name: qsTr("Stop and save")
                    ToolTip.visible: hovered && !timerRow.showsStopTitle
                    ToolTip.delay: Tokens.helpDelayMilliseconds
                    ToolTip.text: qsTr("Stop and save")
                    onClicked: strip.stop()
                    contentItem: Item {
                        implicitWidth: stopRow.implicitWidth + 28
                        implicitHeight: 34
                        opacity: stopButton.enabled || strip.isStopping ? 1 : Tokens.disabledControlOpacity
                        Rectangle { anchors.fill: parent; radius: height / 2; color: Tokens.withOpacity(root.accent, Tokens.accentPillAlpha) }
                        Row {
                            id: stopRow
                            anchors.centerIn: parent
                            spacing: 7
                            DockSpinner {
                                visible: strip.isStopping
                                running: visible
                                anchors.verticalCenter: parent.verticalCenter
                                width: 14; height: 14
                            }
                            Rectangle {
                                visible: !strip.isStopping
                                anchors.verticalCenter: parent.verticalCenter
                                width: 9; height: 9; radius: 2
                                color: root.accent
                            }
                            Text {
                                objectName: "stripStopTitle"
                                visible: timerRow.showsStopTitle
                                text: stopTitle.text
                                font: stopTitle.font
                                color: root.accent
                            }
                        }
                    }
                }
            }
        }

        // Automatic stop
        Loader {
            objectName: "autoStopNotice"
            active: strip.hasCountdown
            visible: active
            width: parent.width
            sourceComponent: MeetingAutoStopNotice {
                width: column.width
                countdownText: strip.countdownText
                message: strip.countdownMessage
                onKeep: strip.keepRecording()
            }
        }

        // Capture row
        Row {
            width: parent.width
            spacing: 12
            Column {
                id: capture
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - markButton.width - parent.spacing
                spacing: 6
                Row {
                    width: parent.width
                    spacing: 6
                    SymbolIcon {
                        id: captureIcon
                        anchors.verticalCenter: parent.verticalCenter
                        width: 11; height: 11; pointSize: 11
                        name: strip.captureSymbol
                        color: Tokens.dockSecondary
                    }
                    Text {
                        objectName: "stripCapture"
                        width: parent.width - captureIcon.width - parent.spacing
                        text: strip.captureText
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: 11
                        color: Tokens.dockSecondary
                    }
                }
                Text {
                    objectName: "stripDetail"
                    width: parent.width
                    text: strip.detailText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 10
                    color: Tokens.dockSecondary
                }
            }
            KorvelButton {
                id: markButton
                objectName: "stripMarkButton"
                anchors.verticalCenter: parent.verticalCenter
                enabled: strip.canMark
                Accessible.name: qsTr("Mark this moment")
                ToolTip.visible: hovered
                ToolTip.delay: Tokens.helpDelayMilliseconds
                ToolTip.text: qsTr("Mark this moment so you can find it in the notes")
                onClicked: strip.markMoment()
                contentItem: Item {
                    implicitWidth: markRow.implicitWidth + 22
                    implicitHeight: 28
                    opacity: markButton.enabled ? 1 : Tokens.disabledControlOpacity
                    Rectangle { anchors.fill: parent; radius: height / 2; color: Tokens.withOpacity(root.accent, Tokens.accentPillAlpha) }
                    Row {
                        id: markRow
                        anchors.centerIn: parent
                        spacing: 5
                        SymbolIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 11; height: 11; pointSize: 11
                            name: strip.markSymbol
                            color: root.accent
                        }
                        Text {
                            objectName: "stripMarkTitle"
                            text: strip.markTitle
                            font.pixelSize: 11; font.weight: Font.Medium
                            color: root.accent
                        }
                    }
                }
            }
        }

        // Live transcript
        Loader {
            active: root.liveTranscript !== null
            visible: active
            width: parent.width
            sourceComponent: root.liveTranscript
        }

        MeetingRecordingPeekRestore {
            objectName: "stripRestoreLink"
            visible: strip.showsRestore
            onClicked: strip.restorePeek()
        }
    }
}
