import QtQuick
import Korvel.Rendering.Design

// A module's live activity glyph on the rail or in the peek. It takes clicks only while its
// buttons are live; otherwise they reach the item's button below.
Item {
    id: root
    required property QtObject view
    required property var module
    property bool isSelected: false
    property bool isHovered: false
    property bool glowHovered: isHovered
    property int layout: Glyphs.Rail
    readonly property var glyph: view.activity.glyphs[module.id]
    readonly property string glyphCase: glyph ? Glyphs.caseName(glyph) : "idle"
    implicitWidth: glyphItem.implicitWidth
    implicitHeight: glyphItem.implicitHeight

    DockActivityGlyph {
        id: glyphItem
        anchors.centerIn: parent
        kind: root.module.id
        accent: root.module.accent
        isSelected: root.isSelected
        isHovered: root.isHovered
        activity: root.glyph
        layout: root.layout
        mediaArtworkSize: root.layout === Glyphs.Peek ? 42
                          : (root.view.activity.noticeID === "media" ? 32 : 27)
        enabled: root.view.glyphTakesClicks(root.module.id, root.view.recorderRecording,
                                            root.view.meetingRecording, root.glyphCase)
        onDismissCall: root.view.dismissCall()
    }
    DockGlyphHoverGlow {
        anchors.fill: glyphItem
        source: glyphItem
        accent: root.module.accent
        isHovered: root.glowHovered
    }
}
