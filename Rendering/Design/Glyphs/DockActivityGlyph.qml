import QtQuick
import Korvel.Rendering.Design.Glyphs
import Korvel.Rendering.Design.Surfaces
import Korvel.Rendering.Design.Symbols
import Korvel.Rendering.Design.Tokens

// One module's live activity in the rail (48 pt cell) or in a peek (64 pt): the countdown
// ring that becomes a calendar page, the recording timer, the stop countdown, the call
// offer, the playing track, a count badge, or the module's resting glyph.
Item {
    id: root
    property string kind
    property color accent: Korvlet.accent
    property bool isSelected: false
    property bool isHovered: false
    property var activity
    property int layout: Glyphs.Rail
    property url mediaArtwork
    property real mediaArtworkSize: 27
    property bool showsPause: true
    readonly property bool usesColor: Korvlet.usesColor

    signal pause()
    signal stop()
    signal recordCall()
    signal keepRecording()
    signal dismissCall()

    readonly property string activityCase: activity ? Glyphs.caseName(activity) : "idle"
    readonly property color tint: Tokens.withOpacity(accent,
        activity ? Glyphs.activityOpacity(kind, activity, isSelected, isHovered, usesColor) : 1)
    readonly property real buttonHeight: Glyphs.buttonHeight(layout, isSelected)
    readonly property real buttonSpacing: Glyphs.buttonSpacing(layout)

    function tinted(factor) { return Tokens.withOpacity(tint, factor) }

    implicitWidth: Glyphs.cellSize(layout)
    implicitHeight: implicitWidth

    component OpenHint: SymbolIcon {
        name: "chevron.left"
        pointSize: 7
        width: 7; height: 7
        anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
        color: root.tinted(root.isHovered ? 0.85 : 0.5)
        Accessible.ignored: true
    }

    // calendar
    Item {
        id: calendar
        visible: root.activityCase === "calendar"
        anchors.fill: parent
        readonly property bool isPage: visible && root.activity.phase === 1
        readonly property int seconds: visible ? root.activity.secondsRemaining : 0
        property real morph: isPage ? 1 : 0
        Behavior on morph {
            enabled: !Tokens.reducesMotion
            SpringAnimation { spring: Tokens.calendarPhaseSpring; damping: Tokens.calendarPhaseDamping; epsilon: 0.002 }
        }
        property real trim: visible ? Math.max(0, Math.min(1, calendar.isPage ? 1 : root.activity.progress)) : 0
        Behavior on trim {
            enabled: !Tokens.reducesMotion
            NumberAnimation { duration: Tokens.calendarProgressMilliseconds }
        }
        Accessible.role: Accessible.StaticText
        Accessible.name: Glyphs.eventLabel(seconds)

        DockCalendarShape {
            anchors.centerIn: parent
            width: Glyphs.calendarFrameSize(root.layout)
            height: width
            morph: calendar.morph
            progress: calendar.trim
            color: root.tint
        }
        DockMechanicalCounter {
            anchors.centerIn: parent
            anchors.verticalCenterOffset: 15 * calendar.morph
            value: calendar.seconds
            text: Glyphs.minutesSeconds(calendar.seconds)
            fontSize: 9 - calendar.morph
            color: root.tinted(1 - 0.22 * calendar.morph)
        }
    }

    // recording and stop countdown
    Column {
        id: recording
        readonly property bool isRecording: root.activityCase === "recording"
        readonly property bool isStopCountdown: root.activityCase === "stopCountdown"
        visible: isRecording || isStopCountdown
        anchors.centerIn: parent
        spacing: 2

        OpenHint { visible: !root.isSelected }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: root.buttonSpacing
            GlyphIconButton {
                visible: recording.isRecording && root.showsPause
                readonly property bool paused: recording.isRecording && root.activity.isPaused
                symbol: paused ? "play.fill" : "pause.fill"
                symbolSize: 15
                color: root.tint
                height: root.buttonHeight
                label: paused ? qsTr("Resume recording") : qsTr("Pause recording")
                onClicked: root.pause()
            }
            GlyphIconButton {
                visible: recording.isStopCountdown
                symbol: "circle.fill"
                symbolSize: 12
                color: Tokens.dockCoral
                height: root.buttonHeight
                label: qsTr("Keep recording")
                onClicked: root.keepRecording()
            }
            GlyphIconButton {
                symbol: "stop.fill"
                symbolSize: 13
                color: root.tint
                height: root.buttonHeight
                label: qsTr("Stop and save recording")
                onClicked: root.stop()
            }
        }
        DockMechanicalCounter {
            anchors.horizontalCenter: parent.horizontalCenter
            readonly property int seconds: !recording.visible ? 0
                : recording.isRecording ? root.activity.elapsed : root.activity.secondsRemaining
            value: seconds
            text: Glyphs.minutesSeconds(seconds)
            // Larger than the other counters: the running time is read, not glanced at.
            fontSize: 11
            color: recording.isStopCountdown ? Tokens.withOpacity(Tokens.dockCoral, 0.9)
                 : root.tinted(recording.visible && root.activity.isPaused ? 0.55 : 0.85)
            Accessible.name: !recording.visible ? ""
                : recording.isRecording ? Glyphs.recordingLabel(seconds, root.activity.isPaused)
                : Glyphs.stopCountdownLabel(seconds)
        }
    }

    // call offer
    Column {
        id: call
        visible: root.activityCase === "callDetected"
        anchors.centerIn: parent
        spacing: 2
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: root.buttonSpacing
            GlyphIconButton {
                symbol: "circle.fill"
                symbolSize: 12
                color: Tokens.dockCoral
                height: 27
                label: qsTr("Record this call")
                hint: qsTr("Let everyone know you’re recording.")
                onClicked: root.recordCall()
            }
            GlyphIconButton {
                symbol: "xmark"
                symbolSize: 11
                color: root.tint
                height: 27
                label: qsTr("Not now")
                onClicked: root.dismissCall()
            }
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, Glyphs.callNameWidth(root.layout))
            text: call.visible ? root.activity.appName : ""
            font.family: "monospace"
            font.pixelSize: 9
            font.weight: Font.Medium
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 9 * Glyphs.callNameMinimumScale
            elide: Text.ElideRight
            maximumLineCount: 1
            horizontalAlignment: Text.AlignHCenter
            color: root.tinted(0.78)
            Accessible.name: Glyphs.callLabel(text)
        }
    }

    // media
    Column {
        id: media
        visible: root.activityCase === "media"
        readonly property bool playing: visible && root.activity.isPlaying
        readonly property int seconds: visible ? root.activity.elapsed : 0
        anchors.centerIn: parent
        spacing: 2
        Accessible.role: Accessible.StaticText
        Accessible.name: Glyphs.mediaLabel(seconds, playing)

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: artwork.visible ? root.mediaArtworkSize : 23
            height: artwork.visible ? root.mediaArtworkSize : 27
            Image {
                id: artwork
                objectName: "mediaArtwork"
                visible: status === Image.Ready
                anchors.fill: parent
                source: root.mediaArtwork
                fillMode: Image.PreserveAspectCrop
                // Clipped to a rounded square of corner radius 0.18 × its side, where masks are drawn.
                layer.enabled: visible && GraphicsInfo.api !== GraphicsInfo.Software
                layer.smooth: true
                layer.effect: LayerMask {
                    maskSource: Rectangle {
                        width: artwork.width; height: artwork.height
                        radius: 0.18 * root.mediaArtworkSize
                    }
                }
            }
            SymbolIcon {
                visible: !artwork.visible
                anchors.fill: parent
                name: media.playing ? "pause.fill" : "play.fill"
                pointSize: 23
                color: root.tint
            }
        }
        DockMechanicalCounter {
            anchors.horizontalCenter: parent.horizontalCenter
            value: media.seconds
            text: Glyphs.minutesSeconds(media.seconds)
            fontSize: 9
            color: root.tinted(media.playing ? 0.85 : 0.55)
            Accessible.ignored: true
        }
    }

    // count
    Column {
        id: count
        visible: root.activityCase === "count"
        readonly property int n: visible ? root.activity.count : 0
        anchors.centerIn: parent
        spacing: 2
        Accessible.role: Accessible.StaticText
        Accessible.name: Glyphs.countLabel(root.kind, n)

        SymbolIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 23; height: 27
            name: Glyphs.countSymbol(root.kind)
            pointSize: 23
            color: root.tint
        }
        DockMechanicalCounter {
            anchors.horizontalCenter: parent.horizontalCenter
            value: count.n
            text: String(count.n)
            fontSize: 9
            color: root.tinted(0.78)
            Accessible.ignored: true
        }
    }

    DockGlyph {
        visible: root.activityCase === "idle"
        anchors.centerIn: parent
        kind: root.kind
        accent: root.accent
        isSelected: root.isSelected
        isHovered: root.isHovered
        isActive: false
    }
}
