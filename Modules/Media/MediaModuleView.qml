import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import QtQuick.Templates as T
import Korvel.Rendering.Design
import Korvel.Modules.Media

// The media module's content: what plays (artwork, source, title, artist), a scrubber with
// its times, the transport buttons and the spectrum's status line; or, while nothing is known
// about the current item, a waiting headline over the store's status message. Every change
// goes through the store.
Item {
    id: root
    property MediaPanelStore store
    property color accent: Korvlet.accent

    readonly property bool isPlaying: store ? store.isPlaying : false
    readonly property bool hasTitle: store ? store.trackTitle.length > 0 : false
    // The software scene graph draws no shader effects (the shadows and the glow) and smooths
    // shapes' edges without a multisampled layer.
    readonly property bool drawsSoftware: GraphicsInfo.api === GraphicsInfo.Software
    // The shadows and the light above the play button, where shader effects are drawn.
    readonly property Item shadows: shadowsLoader.item
    Loader {
        id: shadowsLoader
        active: GraphicsInfo.api !== GraphicsInfo.Unknown && !root.drawsSoftware
        source: Qt.resolvedUrl("MediaShadows.qml")
    }

    implicitWidth: 360
    implicitHeight: stack.implicitHeight + 2 * stack.padding

    MediaScrubState {
        id: scrub
        progress: root.store ? root.store.progress : 0
        onSeekRequested: (fraction, playing) => root.store.seek(fraction, playing)
    }

    component ControlButton: KorvelButton {
        id: control
        property string symbol
        Accessible.name: label
        property string label
        contentItem: Item {
            implicitWidth: 36
            implicitHeight: 36
            Rectangle {
                id: disc
                anchors.fill: parent
                radius: width / 2
                gradient: Gradient {
                    GradientStop { position: 0; color: Tokens.mediaDiscLight }
                    GradientStop { position: 1; color: Tokens.mediaDiscDark }
                }
                layer.enabled: root.shadows !== null
                layer.effect: root.shadows?.controlShadow ?? null
            }
            SymbolIcon {
                anchors.centerIn: parent
                width: 15; height: 15
                pointSize: 15
                name: control.symbol
                color: Tokens.dockText
            }
        }
    }

    // A circle filled with a gradient from the top-leading to the bottom-trailing corner.
    component DiagonalDisc: WindowShapeLoader {
        id: disc
        property var stops: [0, 0, 0]
        sourceComponent: Shape {
            id: discShape
            layer.enabled: !root.drawsSoftware
            layer.samples: 4
            ShapePath {
                strokeWidth: -1
                fillGradient: LinearGradient {
                    x1: 0; y1: 0; x2: discShape.width; y2: discShape.height
                    stops: [
                        GradientStop { position: 0; color: Tokens.grey(disc.stops[0]) },
                        GradientStop { position: 0.5; color: Tokens.grey(disc.stops[1]) },
                        GradientStop { position: 1; color: Tokens.grey(disc.stops[2]) }
                    ]
                }
                PathAngleArc {
                    centerX: discShape.width / 2; centerY: discShape.height / 2
                    radiusX: discShape.width / 2; radiusY: discShape.height / 2
                    startAngle: 0; sweepAngle: 360
                }
            }
        }
    }

    component PlayPauseButton: KorvelButton {
        id: centre
        Accessible.name: Media.playPauseLabel(root.isPlaying)
        contentItem: Item {
            implicitWidth: 48
            implicitHeight: 48
            Item {
                anchors.fill: parent
                layer.enabled: root.shadows !== null
                layer.effect: root.shadows?.playShadow ?? null
                // The faint light above the button.
                Loader { anchors.fill: parent; sourceComponent: root.shadows?.playLight ?? null }
                DiagonalDisc { anchors.fill: parent; stops: Tokens.mediaPlayRimLevels }
            }
            DiagonalDisc { anchors.fill: parent; anchors.margins: 2; stops: Tokens.mediaPlayFaceLevels }
            SymbolIcon {
                anchors.centerIn: parent
                anchors.horizontalCenterOffset: root.isPlaying ? 0 : 1
                width: 16; height: 16
                pointSize: 16
                name: Media.playPauseSymbol(root.isPlaying)
                color: Tokens.mediaPlaySymbol
            }
        }
    }

    component TransportRow: Row {
        spacing: 28
        anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
        ControlButton {
            objectName: "previousButton"
            anchors.verticalCenter: parent.verticalCenter
            symbol: "backward.fill"
            label: Media.previousLabel
            onClicked: root.store.send("previous")
        }
        PlayPauseButton {
            objectName: "playPauseButton"
            anchors.verticalCenter: parent.verticalCenter
            onClicked: root.store.send("toggle")
        }
        ControlButton {
            objectName: "nextButton"
            anchors.verticalCenter: parent.verticalCenter
            symbol: "forward.fill"
            label: Media.nextLabel
            onClicked: root.store.send("next")
        }
    }

    Column {
        id: stack
        padding: 24
        width: parent.width
        spacing: 16

        // Now playing.
        Column {
            id: nowPlaying
            objectName: "nowPlaying"
            visible: root.hasTitle
            width: parent.width - 2 * stack.padding
            spacing: 10

            Item {
                width: parent.width
                height: 180
                MediaArtworkImage {
                    objectName: "artwork"
                    visible: root.store !== null && root.store.hasArtwork
                    anchors.centerIn: parent
                    width: 180; height: 180
                    radius: 9
                    image: root.store ? root.store.artwork : undefined
                    layer.enabled: visible && root.shadows !== null
                    layer.effect: root.shadows?.artworkShadow ?? null
                }
                DockGlyph {
                    visible: !(root.store !== null && root.store.hasArtwork)
                    anchors.centerIn: parent
                    width: 180; height: 180
                    symbolSize: 96
                    kind: "media"
                    accent: root.accent
                    isActive: root.isPlaying
                }
            }

            Column {
                width: parent.width
                spacing: 4
                Row {
                    spacing: 6
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 4; height: 4; radius: 2
                        color: root.isPlaying ? root.accent : Tokens.dockSecondary
                    }
                    Text {
                        objectName: "sourceLabel"
                        text: Media.sourceLabel(root.store ? root.store.sourceName : "")
                        font.pixelSize: 8
                        font.weight: Font.Medium
                        font.letterSpacing: 1.6
                        color: Tokens.dockSecondary
                    }
                }
                Text {
                    id: title
                    objectName: "title"
                    width: parent.width
                    text: root.store ? root.store.trackTitle : ""
                    font.pixelSize: 23
                    font.weight: Font.DemiBold
                    font.letterSpacing: -0.7
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Tokens.dockText
                    HoverHandler { id: titleHover }
                    ToolTip.text: text
                    ToolTip.visible: titleHover.hovered && truncated
                    ToolTip.delay: Tokens.helpDelayMilliseconds
                }
                Text {
                    objectName: "artist"
                    visible: text.length > 0
                    width: parent.width
                    text: root.store ? root.store.trackArtist : ""
                    font.pixelSize: 12
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Tokens.dockSecondary
                }
            }

            Column {
                width: parent.width
                spacing: 0
                T.Slider {
                    id: slider
                    objectName: "scrubber"
                    width: parent.width
                    height: 20
                    from: 0; to: 1
                    value: scrub.fraction
                    enabled: root.store !== null && root.store.trackDuration > 0
                    Accessible.name: Media.scrubberLabel
                    onPressedChanged: pressed ? scrub.begin(root.isPlaying) : scrub.end()
                    onMoved: scrub.move(value)
                    readonly property color tint: Tokens.withOpacity(root.accent, Tokens.scrubberFillAlpha)
                    FocusRing { radius: 6 }
                    background: Item {
                        Rectangle {
                            x: slider.leftPadding
                            y: slider.topPadding + slider.availableHeight / 2 - height / 2
                            width: slider.availableWidth
                            height: 3
                            radius: 1.5
                            color: Tokens.mediaTrack
                            Rectangle {
                                width: slider.visualPosition * parent.width
                                height: parent.height
                                radius: parent.radius
                                color: slider.enabled ? slider.tint : "transparent"
                            }
                        }
                    }
                    handle: Rectangle {
                        visible: slider.enabled
                        x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
                        y: slider.topPadding + slider.availableHeight / 2 - height / 2
                        width: 10; height: 10; radius: 5
                        color: Tokens.dockText
                    }
                }
                Item {
                    width: parent.width
                    height: elapsedLabel.implicitHeight
                    Text {
                        id: elapsedLabel
                        objectName: "elapsedLabel"
                        text: root.store ? scrub.elapsedText(root.store.trackDuration, root.store.elapsedTime) : "0:00"
                        font.family: "monospace"
                        font.pixelSize: 9
                        color: Tokens.dockSecondary
                    }
                    Text {
                        objectName: "durationLabel"
                        anchors.right: parent.right
                        text: Media.formatTime(root.store ? root.store.trackDuration : 0)
                        font.family: "monospace"
                        font.pixelSize: 9
                        color: Tokens.dockSecondary
                    }
                }
            }

            Item {
                width: parent.width
                height: 52
                TransportRow { anchors.verticalCenter: parent.verticalCenter }
            }

            // The spectrum's status: why it doesn't run, with a retry while something plays.
            Item {
                id: spectrumStatus
                objectName: "spectrumStatus"
                readonly property QtObject spectrum: root.store ? root.store.spectrum : null
                readonly property string message: spectrum ? spectrum.errorMessage : ""
                visible: message.length > 0
                width: parent.width
                height: visible ? Math.max(statusText.implicitHeight, retry.implicitHeight) : 0
                SymbolIcon {
                    id: waveform
                    width: 12; height: 12
                    pointSize: 10
                    name: "waveform"
                    color: Tokens.dockSecondary
                }
                Text {
                    id: statusText
                    anchors.left: waveform.right
                    anchors.leftMargin: 8
                    anchors.right: retry.left
                    anchors.rightMargin: 8
                    text: spectrumStatus.message
                    wrapMode: Text.Wrap
                    font.pixelSize: 10
                    color: Tokens.dockSecondary
                }
                KorvelButton {
                    id: retry
                    objectName: "retryButton"
                    anchors.right: parent.right
                    enabled: Media.canRetrySpectrum(root.isPlaying)
                    Accessible.name: Media.retryLabel
                    contentItem: Text {
                        text: Media.retryLabel
                        font.pixelSize: 10
                        font.weight: Font.DemiBold
                        color: Tokens.dockSecondary
                        opacity: retry.enabled ? 1 : Tokens.disabledControlOpacity
                    }
                    onClicked: spectrumStatus.spectrum.start()
                }
            }
        }

        // Waiting.
        Column {
            objectName: "waiting"
            visible: !root.hasTitle
            width: parent.width - 2 * stack.padding
            topPadding: 8
            spacing: 20
            DockGlyph {
                x: -6
                width: 110; height: 110
                symbolSize: 72
                kind: "media"
                accent: root.accent
                isActive: root.isPlaying
            }
            Column {
                width: parent.width
                spacing: 12
                Text {
                    objectName: "headline"
                    width: parent.width
                    text: Media.headline(root.isPlaying)
                    wrapMode: Text.Wrap
                    font.pixelSize: 29
                    font.weight: Font.DemiBold
                    font.letterSpacing: -1
                    color: Tokens.dockText
                }
                Text {
                    objectName: "statusMessage"
                    width: parent.width
                    text: root.store ? root.store.statusMessage : ""
                    wrapMode: Text.Wrap
                    font.pixelSize: 13
                    lineHeightMode: Text.FixedHeight
                    lineHeight: fontMetrics.height + 3
                    color: Tokens.dockSecondary
                    FontMetrics { id: fontMetrics; font.pixelSize: 13 }
                }
            }
            Item {
                visible: root.isPlaying
                width: parent.width
                height: 52
                TransportRow { anchors.verticalCenter: parent.verticalCenter }
            }
        }
    }
}
