import QtQuick
import QtQuick.Controls
import Korvel.Rendering.Design
import Korvel.Onboarding

// The third page: meeting notes, the calendar card that follows the calendar's connection
// live, and the notes, with a link to turn on the language model while it is off.
Column {
    id: page
    required property QtObject guide
    // Asked once, when the page is made; nothing polls the model.
    readonly property bool showsIntelligenceLink: guide.showsIntelligenceLink()
    spacing: 0

    component FeatureChip: Rectangle {
        id: chip
        property string symbol
        property string title
        implicitWidth: chipRow.implicitWidth + 24
        height: 30
        radius: height / 2
        color: Tokens.withOpacity(KorvelSettingsTheme.accent, Tokens.accentChipAlpha)
        Accessible.role: Accessible.StaticText
        Accessible.name: title
        Row {
            id: chipRow
            anchors.centerIn: parent
            spacing: 6
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: 11; height: 11
                name: chip.symbol
                pointSize: 11
                color: KorvelSettingsTheme.accent
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: chip.title
                textFormat: Text.PlainText
                color: KorvelSettingsTheme.accent
                font.pixelSize: 11
                font.weight: Font.Medium
                maximumLineCount: 1
                Accessible.ignored: true
            }
        }
    }

    KorvelOnboardingHeading {
        eyebrow: qsTr("Meetings")
        title: qsTr("Meeting notes that stay on this computer.")
        detail: qsTr("Record a call from Agenda. Korvel transcribes it on this computer, writes notes, and lists next steps you can send to Reminders. Nothing leaves this computer.")
    }
    Item { width: 1; height: 20 }
    Row {
        spacing: 10
        FeatureChip { symbol: "waveform"; title: qsTr("Local transcript") }
        FeatureChip { symbol: "text.alignleft"; title: qsTr("Notes and decisions") }
        FeatureChip { symbol: "checklist"; title: qsTr("Actions to Reminders") }
    }
    Item { width: 1; height: 18 }
    Item {
        id: calendarCard
        objectName: "calendarCard"
        width: page.width
        height: Math.max(36, cardTexts.implicitHeight, control.implicitHeight) + 32

        KorvelSettingsGlassSurface {
            anchors.fill: parent
            radius: 14
        }
        Rectangle {
            id: calendarIcon
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            width: 36
            height: 36
            radius: 18
            color: Tokens.withOpacity(Tokens.dockMint, Tokens.symbolTileAlpha)
            Accessible.ignored: true
            SymbolIcon {
                anchors.centerIn: parent
                width: 18; height: 18
                name: "calendar"
                pointSize: 18
                color: Tokens.dockMint
            }
        }
        Column {
            id: cardTexts
            anchors.left: calendarIcon.right
            anchors.leftMargin: 14
            anchors.right: control.left
            anchors.rightMargin: 8 + 14
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            Accessible.role: Accessible.StaticText
            Accessible.name: page.guide.calendarTitle + ". " + page.guide.calendarDetail
            Text {
                objectName: "calendarTitle"
                width: parent.width
                text: page.guide.calendarTitle
                textFormat: Text.PlainText
                color: Tokens.dockText
                font.pixelSize: 13
                font.weight: Font.DemiBold
                Accessible.ignored: true
            }
            Text {
                objectName: "calendarDetail"
                width: parent.width
                text: page.guide.calendarDetail
                textFormat: Text.PlainText
                color: Tokens.dockSecondary
                wrapMode: Text.Wrap
                font.pixelSize: 11
                lineHeightMode: Text.FixedHeight
                lineHeight: 11 * 1.2 + 2
                Accessible.ignored: true
            }
        }
        Item {
            id: control
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: page.guide.calendarConnected ? connectedLabel.implicitWidth : connectButton.implicitWidth
            implicitHeight: page.guide.calendarConnected ? connectedLabel.implicitHeight : connectButton.implicitHeight
            width: implicitWidth
            height: implicitHeight

            Row {
                id: connectedLabel
                objectName: "calendarConnectedLabel"
                visible: page.guide.calendarConnected
                anchors.centerIn: parent
                leftPadding: 6
                rightPadding: 6
                spacing: 5
                Accessible.role: Accessible.StaticText
                Accessible.name: connectedText.text
                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 11; height: 11
                    name: "checkmark"
                    pointSize: 11
                    color: Tokens.dockMint
                }
                Text {
                    id: connectedText
                    anchors.verticalCenter: parent.verticalCenter
                    text: page.guide.calendarControlTitle
                    textFormat: Text.PlainText
                    color: Tokens.dockMint
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    Accessible.ignored: true
                }
            }
            KorvelSettingsPressStyle {
                id: connectButton
                objectName: "calendarButton"
                visible: !page.guide.calendarConnected
                anchors.centerIn: parent
                enabled: page.guide.calendarControlEnabled
                text: page.guide.calendarControlTitle
                Accessible.name: text
                implicitHeight: 32
                background: Rectangle {
                    radius: height / 2
                    color: Tokens.withOpacity(KorvelSettingsTheme.accent, Tokens.accentPillAlpha)
                }
                contentItem: Item {
                    implicitWidth: buttonRow.implicitWidth + 28
                    implicitHeight: 32
                    Row {
                        id: buttonRow
                        anchors.centerIn: parent
                        spacing: 7
                        BusyIndicator {
                            objectName: "calendarSpinner"
                            visible: page.guide.calendarBusy
                            running: visible
                            anchors.verticalCenter: parent.verticalCenter
                            width: 12; height: 12
                            padding: 0
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: connectButton.text
                            textFormat: Text.PlainText
                            color: KorvelSettingsTheme.accent
                            font.pixelSize: 11
                            font.weight: Font.DemiBold
                        }
                    }
                }
                onClicked: page.guide.connectCalendar()
            }
        }
    }
    Item { width: 1; height: 18 }
    Column {
        width: page.width
        spacing: 9
        KorvelOnboardingFootnote {
            symbol: "waveform.badge.mic"
            text: qsTr("Transcription is in US English, with the speech model installed on this computer; nothing is downloaded. In Settings \u203a Speech, choose call detection and when recordings stop.")
        }
        KorvelOnboardingFootnote {
            symbol: "person.wave.2"
            text: qsTr("Let people know when you\u2019re recording. Summaries use the local language model.")
        }
        KorvelSettingsPressStyle {
            id: intelligenceLink
            objectName: "intelligenceLink"
            visible: page.showsIntelligenceLink
            leftPadding: 24
            text: qsTr("Turn on the local language model for meeting notes\u2026")
            Accessible.name: text
            contentItem: Text {
                text: intelligenceLink.text
                textFormat: Text.PlainText
                color: KorvelSettingsTheme.accent
                font.pixelSize: 11
                font.weight: Font.Medium
            }
            onClicked: page.guide.openIntelligenceSettings()
        }
    }
}
