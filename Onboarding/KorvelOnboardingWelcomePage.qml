import QtQuick
import Korvel.Rendering.Design
import Korvel.Onboarding

// The first page: what Korvel is, the animated rail with the user's modules, and where to
// find the rail.
Column {
    id: page
    required property QtObject guide
    spacing: 0

    KorvelOnboardingHeading {
        eyebrow: qsTr("Welcome to Korvel")
        title: qsTr("Everything close, at the edge.")
        detail: qsTr("Your clipboard, files, meetings and music in a slim rail on the right side of your screen.")
    }
    Item { width: 1; height: 22 }
    KorvelOnboardingRailIllustration {
        objectName: "railIllustration"
        width: page.width
        height: 214
        items: page.guide.enabledItems
        preferences: page.guide.preferences
        active: page.guide.state.isPresented
        reducesMotion: Tokens.reducesMotion
        Accessible.role: Accessible.Graphic
        Accessible.name: qsTr("Illustration of the Korvel rail open at the right edge of the screen")
    }
    Item { width: 1; height: 20 }
    Row {
        width: page.width
        spacing: 12
        Accessible.role: Accessible.StaticText
        Accessible.name: edgeTitle.text + ". " + edgeDetail.text

        Rectangle {
            width: 30
            height: 30
            radius: 15
            color: Tokens.withOpacity(KorvelSettingsTheme.accent, Tokens.symbolTileAlpha)
            Accessible.ignored: true
            SymbolIcon {
                anchors.centerIn: parent
                width: 14
                height: 14
                name: "arrow.right.to.line"
                pointSize: 14
                color: KorvelSettingsTheme.accent
            }
        }
        Column {
            width: parent.width - 30 - parent.spacing
            spacing: 4
            Text {
                id: edgeTitle
                text: qsTr("Hover the right edge of your screen")
                textFormat: Text.PlainText
                color: Tokens.dockText
                font.pixelSize: 13
                font.weight: Font.DemiBold
                Accessible.ignored: true
            }
            Text {
                id: edgeDetail
                width: parent.width
                text: qsTr("The rail is open there now. Move away and it tucks into a thin tab. Settings, this guide and Quit are on Korvel\u2019s entry in your applications menu and in the system tray.")
                textFormat: Text.PlainText
                color: Tokens.dockSecondary
                wrapMode: Text.Wrap
                font.pixelSize: 11
                lineHeightMode: Text.FixedHeight
                lineHeight: 11 * 1.2 + 2
                Accessible.ignored: true
            }
        }
    }
}
