import QtQuick
import Korvel.Rendering.Design
import Korvel.Meetings.Detail
import ".."

GallerySheet {
    id: sheet
    title: "Meeting transcript: a playing meeting with a marked moment and a turn without speaker; the empty states without audio and while summarising; the spelling form with the turn's words; the options menu"
    readonly property QtObject store: Samples.meetingStore("transcript")
    Row {
        spacing: 16
        RailCard {
            padding: 20
            Korvlet.accent: Tokens.dockCoral
            MeetingDetailView {
                width: 360
                store: sheet.store
                meetingId: Samples.meetingIdAt(sheet.store, 0)
                showTranscriptInitially: true
            }
        }
        Column {
            spacing: 16
            Repeater {
                model: [1, 2]
                RailCard {
                    required property int modelData
                    padding: 20
                    Korvlet.accent: Tokens.dockCoral
                    MeetingDetailView {
                        width: 300
                        store: sheet.store
                        meetingId: Samples.meetingIdAt(sheet.store, modelData)
                        showTranscriptInitially: true
                    }
                }
            }
            RailCard {
                padding: 0
                Korvlet.accent: Tokens.dockCoral
                MeetingSpellingCorrection {
                    width: 300
                    suggestions: ["Northwind", "pilot", "March"]
                    Component.onCompleted: {
                        form.heard = "north wind"
                        form.term = "Northwind"
                    }
                }
            }
        }
        RailCard {
            padding: 20
            Korvlet.accent: Tokens.dockCoral
            Item {
                width: 240; height: 330
                MeetingDetailModel {
                    id: optionsDetail
                    store: sheet.store
                    meetingId: Samples.meetingIdAt(sheet.store, 0)
                }
                MeetingOptionsMenu {
                    id: optionsButton
                    anchors.right: parent.right
                    detail: optionsDetail
                    Connections {
                        target: sheet
                        function onHosted() {
                            optionsButton.options.refresh()
                            optionsButton.menu.popup(optionsButton, optionsButton.width - 200, optionsButton.height)
                        }
                    }
                }
            }
        }
    }
}
