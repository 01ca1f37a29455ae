import QtQuick
import Korvel.Updates.WhatsNew
import ".."

GallerySheet {
    title: "What's new: with the hero (760 × 690); without a hero, on a small screen (560 × 470)"
    Row {
        spacing: 16
        KorvelWhatsNewView {
            width: 760
            height: 690
            hero: "qrc:/WhatsNew/hero-en.jpg"
        }
        KorvelWhatsNewView {
            width: 560
            height: 470
        }
    }
}
