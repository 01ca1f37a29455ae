import QtQuick
import Korvel.Rendering.Design
import Korvel.Settings
import Korvel.Settings.Pages

// Launch at login: the "Open at login" switch, which shows the entry's real state (not the
// request); a line leading to the login-items settings while the item awaits approval; and
// the last failure in coral. `controller` is the login-item controller (enabled,
// requiresApproval, errorMessage, setEnabled(), openSettings()); without one the switch is off.
Item {
    id: root
    required property var controller
    width: parent ? parent.width : 0
    implicitHeight: rows.height
    height: implicitHeight

    Column {
        id: rows
        width: parent.width

        KorvelSettingsRow {
            label: KorvelSettingsPageRules.openAtLoginLabel
            KorvelSettingsSwitch {
                objectName: "loginItemSwitch"
                anchors.verticalCenter: parent.verticalCenter
                checked: root.controller ? root.controller.enabled : false
                onToggled: on => root.controller.setEnabled(on)
            }
        }

        Item {
            objectName: "loginItemApproval"
            visible: root.controller ? root.controller.requiresApproval : false
            width: parent.width
            height: visible ? approvalRow.height + 12 : 0
            Item {
                id: approvalRow
                x: 14
                width: parent.width - 28
                height: openSettings.height
                Text {
                    anchors.left: parent.left
                    anchors.right: openSettings.left
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Allow Korvel in Login Items.")
                    font.pixelSize: 11
                    color: Tokens.dockSecondary
                    elide: Text.ElideRight
                }
                KorvelSettingsPressStyle {
                    id: openSettings
                    objectName: "loginItemOpenSettings"
                    anchors.right: parent.right
                    Accessible.role: Accessible.Button
                    Accessible.name: qsTr("Open Settings")
                    onClicked: root.controller.openSettings()
                    contentItem: Row {
                        spacing: 5
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: qsTr("Open Settings")
                            font.pixelSize: 11
                            color: KorvelSettingsTheme.accent
                        }
                        SymbolIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 10; height: 10
                            name: "arrow.up.right"
                            pointSize: 9
                            color: KorvelSettingsTheme.accent
                        }
                    }
                }
            }
        }

        Item {
            objectName: "loginItemError"
            readonly property string message: root.controller ? root.controller.errorMessage : ""
            visible: message.length > 0
            width: parent.width
            height: visible ? errorText.implicitHeight + 12 : 0
            Text {
                id: errorText
                objectName: "loginItemErrorText"
                x: 14
                width: parent.width - 28
                text: parent.message
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 11
                color: Tokens.dockCoral
            }
        }
    }

    KorvelHelpTip { text: qsTr("Keep Korvel ready when you sign in to this computer") }
}
