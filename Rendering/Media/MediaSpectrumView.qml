import QtQuick
import Korvel.Rendering.Media

// The live spectrum behind the media module: the shader "korvelSpectrum" fills the view with
// the displayed band levels, impulses, palette and time. Its frame clock runs only while the
// state asks for it: from the first band energy until shortly after silence, never with
// reduce motion.
Item {
    id: root
    property list<real> bands
    property list<real> impulses
    property list<color> palette
    property bool isActive: false
    property alias reducesMotion: state.reducesMotion
    readonly property alias isRendering: state.isRendering

    enabled: false // takes no hits
    Accessible.ignored: true

    MediaSpectrumState {
        id: state
        bands: root.bands
        impulses: root.impulses
        palette: root.palette
        isActive: root.isActive
    }

    FrameAnimation {
        id: clock
        running: state.isRendering && !state.reducesMotion
        onTriggered: state.advance()
    }

    ShaderEffect {
        anchors.fill: parent
        fragmentShader: "qrc:/korvel/shaders/korvelSpectrum.frag.qsb"
        readonly property vector4d bandsLow: state.bandsLow
        readonly property vector4d bandsHigh: state.bandsHigh
        readonly property vector4d impulsesLow: state.impulsesLow
        readonly property vector4d impulsesHigh: state.impulsesHigh
        readonly property vector3d color0: state.color0
        readonly property vector3d color1: state.color1
        readonly property vector3d color2: state.color2
        readonly property vector3d color3: state.color3
        readonly property real time: state.time
        readonly property vector2d viewSize: Qt.vector2d(width, height)
    }
}
