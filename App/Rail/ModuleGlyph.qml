import QtQuick
import Korvel.Rendering.Design

// A module's live activity glyph on the rail or in the peek. It takes clicks only while its
// buttons are live; otherwise they reach the item's button below. The media glyph shows the
// track's artwork and glows in the artwork's colours.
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
    readonly property bool isMedia: module.id === "media"
    readonly property bool isNotice: view.activity.noticeID === module.id
    // The peek, and the rail while the track is the notice, keep the artwork while paused.
    readonly property bool showsArtworkWhenPaused: layout === Glyphs.Peek || isNotice
    implicitWidth: glyphItem.implicitWidth
    implicitHeight: glyphItem.implicitHeight

    DockActivityGlyph {
        id: glyphItem
        objectName: "activityGlyph"
        anchors.centerIn: parent
        kind: root.module.id
        accent: root.module.accent
        isSelected: root.isSelected
        isHovered: root.isHovered
        activity: root.glyph
        layout: root.layout
        // The revision is read in the condition: compiled bindings drop a read whose value
        // goes unused, and the dependency with it.
        mediaArtwork: root.view.mediaRevision >= 0 && root.isMedia
                      ? root.view.mediaArtworkSource(root.showsArtworkWhenPaused) : ""
        mediaArtworkSize: root.layout === Glyphs.Peek ? 42 : (root.isNotice ? 32 : 27)
        enabled: root.view.glyphTakesClicks(root.module.id, root.view.recorderRecording,
                                            root.view.meetingRecording, root.glyphCase)
        onPause: root.view.togglePauseRecording(root.module.id)
        onStop: root.view.stopRecording(root.module.id)
        onRecordCall: root.view.recordCall()
        onKeepRecording: root.view.keepRecording()
        onDismissCall: root.view.dismissCall()
    }
    DockGlyphHoverGlow {
        objectName: "glyphGlow"
        anchors.fill: glyphItem
        source: glyphItem
        accent: root.view.mediaRevision >= 0 && root.isMedia ? root.view.mediaGlowColor(0, root.module.accent)
                                                              : root.module.accent
        secondaryAccent: root.view.mediaRevision >= 0 && root.isMedia
                         ? root.view.mediaGlowColor(1, root.module.accent) : root.module.accent
        isHovered: root.glowHovered
    }
}
