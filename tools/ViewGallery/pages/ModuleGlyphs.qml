import QtQuick
import Korvel.Rendering.Design
import ".."

GallerySheet {
    title: "Module glyphs: rest, hovered, selected, active; colour and monochrome"
    readonly property var kinds: ["calendar", "recorder", "media", "files", "clipboard", "calculator", "reminders", "notes"]
    readonly property var accents: [Tokens.dockCoral, Tokens.dockCoral, Tokens.dockLavender, Tokens.dockBlue,
                                    Tokens.dockMint, Tokens.dockYellow, Tokens.dockYellow, Tokens.dockLavender]
    Repeater {
        model: [true, false]
        Column {
            id: style
            required property bool modelData
            spacing: 4
            GalleryLabel { text: style.modelData ? "colour" : "monochrome" }
            Repeater {
                model: ["rest", "hovered", "selected", "active"]
                RailCard {
                    id: card
                    required property string modelData
                    Korvlet.usesColor: style.modelData
                    Repeater {
                        model: 8
                        Item {
                            required property int index
                            width: 48; height: 48
                            DockGlyph {
                                id: glyph
                                kind: kinds[parent.index]
                                accent: style.modelData ? accents[parent.index] : Tokens.dockText
                                isHovered: card.modelData === "hovered"
                                isSelected: card.modelData === "selected"
                                isActive: card.modelData === "active"
                            }
                            DockGlyphHoverGlow {
                                anchors.fill: glyph
                                source: glyph
                                accent: glyph.accent
                                isHovered: card.modelData === "hovered"
                            }
                        }
                    }
                    GalleryLabel { width: 64; anchors.verticalCenter: parent.verticalCenter; text: card.modelData; color: Tokens.dockSecondary }
                }
            }
        }
    }
}
