import QtQuick
import Korvel.Rendering.Design
import ".."

GallerySheet {
    id: page
    title: "Activity glyphs in the rail (48 pt) and a peek (64 pt)"
    readonly property var cases: [
        { kind: "calendar", label: "countdown 60 %", activity: Samples.calendar(91, 0.6, false), selected: false },
        { kind: "calendar", label: "page", activity: Samples.calendar(91, 0.6, true), selected: false },
        { kind: "calendar", label: "progress 1.3", activity: Samples.calendar(3725, 1.3, false), selected: false },
        { kind: "recorder", label: "recording", activity: Samples.recording(3725, false), selected: false },
        { kind: "recorder", label: "paused, selected", activity: Samples.recording(65, true), selected: true },
        { kind: "recorder", label: "stop countdown", activity: Samples.stopCountdown(27), selected: false },
        { kind: "recorder", label: "call", activity: Samples.callDetected("Conference Room"), selected: false },
        { kind: "media", label: "playing", activity: Samples.media(true, 134), selected: false },
        { kind: "media", label: "paused", activity: Samples.media(false, 7), selected: false },
        { kind: "media", label: "artwork", activity: Samples.media(true, 42), selected: false, artwork: "qrc:/gallery/SampleArtwork.svg" },
        { kind: "files", label: "files", activity: Samples.badge(3), selected: false },
        { kind: "reminders", label: "reminders", activity: Samples.badge(12), selected: false },
        { kind: "clipboard", label: "clipboard", activity: Samples.badge(7), selected: false },
        { kind: "recorder", label: "idle", activity: Samples.idle(), selected: false }
    ]
    function accentOf(kind) {
        return { calendar: Tokens.dockCoral, recorder: Tokens.dockCoral, media: Tokens.dockLavender,
                 files: Tokens.dockBlue, reminders: Tokens.dockYellow }[kind] || Tokens.dockMint
    }
    Repeater {
        model: [Glyphs.Rail, Glyphs.Peek]
        Column {
            id: layoutColumn
            required property int modelData
            spacing: 4
            GalleryLabel { text: layoutColumn.modelData === Glyphs.Rail ? "rail" : "peek" }
            RailCard {
                Repeater {
                    model: page.cases
                    Column {
                        required property var modelData
                        spacing: 2
                        DockActivityGlyph {
                            kind: parent.modelData.kind
                            accent: page.accentOf(parent.modelData.kind)
                            activity: parent.modelData.activity
                            isSelected: parent.modelData.selected
                            layout: layoutColumn.modelData
                            mediaArtwork: parent.modelData.artwork || ""
                        }
                        Text {
                            width: layoutColumn.modelData === Glyphs.Rail ? 48 : 64
                            text: parent.modelData.label
                            wrapMode: Text.WordWrap
                            horizontalAlignment: Text.AlignHCenter
                            font.pixelSize: 8
                            color: Tokens.dockSecondary
                        }
                    }
                }
            }
        }
    }
}
