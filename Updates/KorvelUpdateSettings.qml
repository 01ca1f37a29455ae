import QtQuick
import Korvel.Rendering.Design
import Korvel.Updates

// The settings window's About page: the version, the what's-new card, the update group and
// a status footnote. It reads the update controller and writes only the updater's two
// automatic settings; a switch moves once the updater reports the new value.
KorvelSettingsPage {
    id: page
    required property KorvelUpdateController updates
    signal showWhatsNew()
    spacing: 9

    KorvelSettingsGroup {
        title: qsTr("Updates")
        detail: page.updates.versionText
        slot: 2

        KorvelSettingsPressStyle {
            objectName: "whatsNewCard"
            width: parent.width
            Accessible.role: Accessible.Button
            Accessible.name: cardTitle.text
            onClicked: page.showWhatsNew()
            contentItem: Item {
                implicitHeight: Math.max(cardText.implicitHeight, 23) + 28
                SymbolIcon {
                    id: stars
                    x: 14
                    anchors.verticalCenter: parent.verticalCenter
                    width: 22; height: 22
                    name: "sparkles.rectangle.stack"
                    pointSize: 17
                    color: KorvelSettingsTheme.accent
                }
                Column {
                    id: cardText
                    anchors.left: stars.right
                    anchors.leftMargin: 12
                    anchors.right: play.left
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 3
                    Text {
                        id: cardTitle
                        width: parent.width
                        text: qsTr("New in Korvel")
                        color: KorvelSettingsTheme.accent
                        font.pixelSize: 12
                        font.weight: Font.Medium
                        elide: Text.ElideRight
                    }
                    Text {
                        width: parent.width
                        text: qsTr("Meeting notes, search and reminders")
                        color: Tokens.dockSecondary
                        font.pixelSize: 10
                        elide: Text.ElideRight
                    }
                }
                SymbolIcon {
                    id: play
                    anchors.right: parent.right
                    anchors.rightMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    width: 23; height: 23
                    name: "play.circle"
                    pointSize: 19
                    color: KorvelSettingsTheme.accent
                }
            }
        }
    }

    KorvelSettingsGroup {
        slot: 1

        KorvelSettingsPressStyle {
            objectName: "checkForUpdatesButton"
            width: parent.width
            enabled: page.updates.canCheckForUpdates
            Accessible.role: Accessible.Button
            Accessible.name: checkTitle.text
            onClicked: page.updates.requestUpdateCheck()
            contentItem: Item {
                implicitHeight: 44
                Text {
                    id: checkTitle
                    x: 14
                    width: parent.width - 28 - 20
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Check for Updates…")
                    color: KorvelSettingsTheme.accent
                    font.pixelSize: KorvelSettingsTheme.fontSize
                    elide: Text.ElideRight
                }
                SymbolIcon {
                    anchors.right: parent.right
                    anchors.rightMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    width: 13; height: 13
                    name: "arrow.triangle.2.circlepath"
                    pointSize: 11
                    color: KorvelSettingsTheme.accent
                }
            }
        }
        KorvelSettingsSeparator {}
        KorvelSettingsRow {
            label: qsTr("Check automatically")
            KorvelSettingsSwitch {
                objectName: "automaticChecksSwitch"
                checked: page.updates.automaticallyChecks
                onToggled: on => page.updates.controller.setAutomaticallyChecksForUpdates(on)
            }
        }
        KorvelSettingsSeparator {}
        KorvelSettingsRow {
            label: qsTr("Download updates automatically")
            KorvelSettingsSwitch {
                objectName: "automaticDownloadsSwitch"
                checked: page.updates.automaticallyDownloads
                onToggled: on => page.updates.controller.setAutomaticallyDownloadsUpdates(on)
            }
        }
    }

    Column {
        objectName: "updateFootnote"
        x: 2
        width: parent.width - 4
        topPadding: 3
        spacing: 6
        Repeater {
            model: page.updates.footnoteLines
            Text {
                required property string modelData
                width: parent.width
                text: modelData
                wrapMode: Text.Wrap
                font.pixelSize: 10
                color: page.updates.footnoteTone === "error" ? Tokens.dockCoral
                     : page.updates.footnoteTone === "waiting" ? KorvelSettingsTheme.accent
                     : Tokens.dockSecondary
            }
        }
    }
}
