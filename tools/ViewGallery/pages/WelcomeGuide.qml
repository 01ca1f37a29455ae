import QtQuick
import Korvel.Onboarding
import ".."

GallerySheet {
    title: "Welcome guide: welcome page (the picture at its start), tools page (notes first, files off, media in pink)"
    Row {
        spacing: 16
        KorvelOnboardingView {
            width: 640
            height: 540
            guide: Samples.onboardingGuide(0, "disconnected", false)
        }
        KorvelOnboardingView {
            width: 640
            height: 540
            guide: Samples.onboardingGuide(1, "disconnected", false)
        }
    }
}
