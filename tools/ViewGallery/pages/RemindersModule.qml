import QtQuick
import Korvel.Rendering.Design
import Korvel.Modules.Reminders
import ".."

GallerySheet {
    title: "Reminders: the new reminder's composer, empty and with a title typed"
    Row {
        spacing: 16
        Repeater {
            model: ["", "Send the launch deck to Ana"]
            RailCard {
                id: card
                required property string modelData
                padding: 0
                Korvlet.accent: Tokens.dockLavender
                RemindersModuleView {
                    width: 384
                    store: Samples.remindersView(card.modelData)
                }
            }
        }
    }
}
