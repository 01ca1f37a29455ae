import QtQuick
import Korvel.Onboarding
import ".."

GallerySheet {
    title: "Welcome guide: meetings page (connecting, model off), meetings page (failed), start page (Korvel opens at login)"
    Row {
        spacing: 16
        KorvelOnboardingView {
            width: 640
            height: 540
            guide: Samples.onboardingGuide(2, "connecting", true)
        }
        KorvelOnboardingView {
            width: 640
            height: 540
            guide: Samples.onboardingGuide(2, "failed", false)
        }
        KorvelOnboardingView {
            width: 640
            height: 540
            guide: Samples.onboardingGuide(3, "connected", false)
        }
    }
}
