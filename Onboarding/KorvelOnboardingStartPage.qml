import QtQuick
import Korvel.Rendering.Design
import Korvel.Onboarding

// The last page: everything is ready, how the rail is put away, and whether Korvel opens at
// login.
Column {
    id: page
    required property QtObject guide
    spacing: 0

    KorvelOnboardingHeading {
        eyebrow: qsTr("Start")
        title: qsTr("You\u2019re all set.")
        detail: qsTr("Your Korvlets wait on the rail at the screen\u2019s edge.")
    }
    Item { width: 1; height: 20 }
    Row {
        width: page.width
        spacing: 12
        Accessible.role: Accessible.StaticText
        Accessible.name: stayTitle.text + ". " + stayDetail.text

        Rectangle {
            width: 30
            height: 30
            radius: 15
            color: Tokens.withOpacity(KorvelSettingsTheme.accent, Tokens.symbolTileAlpha)
            Accessible.ignored: true
            SymbolIcon {
                anchors.centerIn: parent
                width: 13
                height: 13
                name: "pin"
                pointSize: 13
                color: KorvelSettingsTheme.accent
            }
        }
        Column {
            width: parent.width - 30 - parent.spacing
            spacing: 4
            Text {
                id: stayTitle
                text: qsTr("Korvel stays open when you finish")
                textFormat: Text.PlainText
                color: Tokens.dockText
                font.pixelSize: 13
                font.weight: Font.DemiBold
                Accessible.ignored: true
            }
            Text {
                id: stayDetail
                width: parent.width
                text: qsTr("Pull the rail left and let go to tuck it away.")
                textFormat: Text.PlainText
                color: Tokens.dockSecondary
                wrapMode: Text.Wrap
                font.pixelSize: 11
                Accessible.ignored: true
            }
        }
    }
    Item { width: 1; height: 16; visible: loginItemNote.visible }
    KorvelOnboardingFootnote {
        id: loginItemNote
        objectName: "loginItemLine"
        visible: text.length > 0
        symbol: "laptopcomputer"
        text: page.guide.loginItemLine
    }
}
