import QtQuick
import Korvel.Rendering.Media

// The live spectrum behind the media module: the shader "korvelSpectrum" fills the view with
// the displayed band levels, impulses, palette and time; on the software scene graph the
// painted form of the same field does. Its frame clock runs only while the picture moves:
// from new levels until they show still, never with reduce motion.
Item {
    id: root
    property list<real> bands
    property list<real> impulses
    property list<color> palette
    property bool isActive: false
    property alias reducesMotion: spectrumState.reducesMotion
    readonly property alias isRendering: spectrumState.isRendering
    readonly property alias isAnimating: spectrumState.isAnimating

    enabled: false // takes no hits
    Accessible.ignored: true

    // Not "state": inside the components below, the item's own `state` would hide that id.
    MediaSpectrumState {
        id: spectrumState
        bands: root.bands
        impulses: root.impulses
        palette: root.palette
        isActive: root.isActive
    }

    FrameAnimation {
        id: clock
        running: spectrumState.isAnimating
        onTriggered: spectrumState.advance()
    }

    // The shader draws nothing on the software scene graph: there the painted field stands in.
    // Made once the window tells which scene graph draws it, so only the one used is made.
    Loader {
        anchors.fill: parent
        sourceComponent: GraphicsInfo.api === GraphicsInfo.Unknown ? null
                         : GraphicsInfo.api === GraphicsInfo.Software ? painting : shader
    }

    Component {
        id: shader
        ShaderEffect {
            fragmentShader: "qrc:/korvel/shaders/korvelSpectrum.frag.qsb"
            readonly property vector4d bandsLow: spectrumState.bandsLow
            readonly property vector4d bandsHigh: spectrumState.bandsHigh
            readonly property vector4d impulsesLow: spectrumState.impulsesLow
            readonly property vector4d impulsesHigh: spectrumState.impulsesHigh
            readonly property vector3d color0: spectrumState.color0
            readonly property vector3d color1: spectrumState.color1
            readonly property vector3d color2: spectrumState.color2
            readonly property vector3d color3: spectrumState.color3
            readonly property real time: spectrumState.time
            readonly property vector2d viewSize: Qt.vector2d(width, height)
        }
    }

    Component {
        id: painting
        MediaSpectrumPainting {
            spectrum: spectrumState
        }
    }
}
