import QtQuick
import Korvel.Rendering.Design
import Korvel.Updates

// The update prompt's content: the application mark, a title, the message and one or two
// buttons in the settings style; the default button is the accented one.
KorvelSettingsBackdrop {
    id: view
    required property KorvelUpdatePrompt prompt
    width: 380
    height: content.implicitHeight + 40

    Column {
        id: content
        x: 20
        y: 20
        width: parent.width - 40
        spacing: 12

        Row {
            width: parent.width
            spacing: 12
            SymbolIcon {
                width: 30; height: 30
                name: view.prompt.isFailure ? "exclamationmark.circle" : "arrow.triangle.2.circlepath"
                pointSize: 22
                color: view.prompt.isFailure ? Tokens.dockCoral : KorvelSettingsTheme.accent
            }
            Column {
                width: parent.width - 42
                spacing: 6
                Text {
                    objectName: "promptTitle"
                    width: parent.width
                    text: view.prompt.title
                    color: Tokens.dockText
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    wrapMode: Text.Wrap
                }
                Text {
                    objectName: "promptMessage"
                    width: parent.width
                    text: view.prompt.message
                    color: Tokens.dockSecondary
                    font.pixelSize: KorvelSettingsTheme.fontSize
                    wrapMode: Text.Wrap
                }
            }
        }

        Row {
            anchors.right: parent.right
            spacing: 8
            KorvelSettingsPressStyle {
                objectName: "secondaryButton"
                visible: view.prompt.secondaryTitle.length > 0
                Accessible.role: Accessible.Button
                Accessible.name: view.prompt.secondaryTitle
                onClicked: view.prompt.close()
                contentItem: Text {
                    leftPadding: 14; rightPadding: 14; topPadding: 7; bottomPadding: 7
                    text: view.prompt.secondaryTitle
                    color: Tokens.dockText
                    font.pixelSize: KorvelSettingsTheme.fontSize
                }
            }
            KorvelSettingsPressStyle {
                objectName: "primaryButton"
                // The default button: Return presses it until Tab moves on.
                focus: true
                Accessible.role: Accessible.Button
                Accessible.name: view.prompt.primaryTitle
                onClicked: view.prompt.choosePrimary()
                contentItem: Text {
                    leftPadding: 14; rightPadding: 14; topPadding: 7; bottomPadding: 7
                    text: view.prompt.primaryTitle
                    color: KorvelSettingsTheme.accent
                    font.pixelSize: KorvelSettingsTheme.fontSize
                    font.weight: Font.Medium
                }
            }
        }
    }
}
