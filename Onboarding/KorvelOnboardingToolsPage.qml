import QtQuick
import Korvel.Onboarding

// The second page: one card per module in the user's order, two to a row; every switch
// writes the preferences at once.
Column {
    id: page
    required property QtObject guide
    spacing: 0

    KorvelOnboardingHeading {
        eyebrow: qsTr("Korvlets")
        title: qsTr("Choose your tools.")
        detail: qsTr("Turn on the Korvlets you\u2019ll use. The rail updates as you go.")
    }
    Item { width: 1; height: 22 }
    Grid {
        objectName: "toolGrid"
        width: page.width
        columns: 2
        columnSpacing: 10
        rowSpacing: 10
        Repeater {
            model: page.guide.toolCards
            delegate: KorvelOnboardingToolCard {
                width: (page.width - 10) / 2
                guide: page.guide
            }
        }
    }
    Item { width: 1; height: 16 }
    KorvelOnboardingFootnote {
        symbol: "square.grid.2x2"
        text: qsTr("Reorder them and change their colors anytime in Settings \u203a Korvlets.")
    }
}
