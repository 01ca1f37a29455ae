import QtQuick

// A layer effect that shows the layer through the alpha of `maskSource`, an item drawn for the
// mask alone (make it invisible). The shader is baked at build time, so no shader compiler is
// loaded at run time. The software scene graph draws no shader effects: leave the layer off there.
ShaderEffect {
    id: effect
    property var source
    property Item maskSource
    readonly property alias maskTexture: maskTexture

    fragmentShader: "qrc:/korvel/shaders/layerMask.frag.qsb"

    ShaderEffectSource {
        id: maskTexture
        sourceItem: effect.maskSource
        width: effect.width
        height: effect.height
        smooth: true
        visible: false
    }
}
