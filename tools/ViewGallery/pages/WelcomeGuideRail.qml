import QtQuick
import Korvel.Onboarding
import ".."

GallerySheet {
    id: sheet
    title: "Welcome guide: the rail picture's still frame with eight modules, with one, and the meetings page connected"
    readonly property QtObject guide: Samples.onboardingGuide(0, "connected", false)
    Row {
        spacing: 16
        Column {
            spacing: 16
            KorvelOnboardingRailIllustration {
                width: 576
                height: 214
                reducesMotion: true
                items: sheet.guide.toolCards
                preferences: sheet.guide.preferences
            }
            KorvelOnboardingRailIllustration {
                width: 576
                height: 214
                reducesMotion: true
                items: Samples.onboardingCards(1)
            }
        }
        KorvelOnboardingView {
            width: 640
            height: 540
            guide: Samples.onboardingGuide(2, "connected", false)
        }
    }
}
