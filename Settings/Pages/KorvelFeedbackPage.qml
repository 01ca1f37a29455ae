import QtQuick
import Korvel.Rendering.Design
import Korvel.Settings
import Korvel.Settings.Pages

// The Feedback page: which rail gestures give a haptic, and the chime before a meeting,
// each with a preview. Every control writes the preferences at once; `feedback` plays the
// previews (none in a view without one).
KorvelSettingsControllerPage {
    id: page
    property KorvelFeedbackPreview feedback: null

    readonly property int revision: settings ? settings.preferencesRevision : 0
    // The revision is read in the condition, so a compiled binding keeps the dependency.
    function preference(field) {
        return settings && page.revision >= 0 ? settings.preference(field) : undefined
    }

    KorvelSettingsGroup {
        title: qsTr("Trackpad feedback")
        slot: 0
        Repeater {
            model: KorvelSettingsPageRules.hapticRows
            delegate: Column {
                id: haptic
                required property string action
                required property string title
                required property string detail
                required property string previewTitle
                required property int index
                readonly property bool isOn: page.revision >= 0
                                             && KorvelSettingsPageRules.hasHaptic(page.settings, haptic.action)
                width: parent ? parent.width : 0
                Item {
                    objectName: "hapticRow"
                    property string action: haptic.action
                    width: parent.width
                    height: 44
                    KorvelSettingsRow {
                        label: haptic.title
                        spacing: 12
                        KorvelSettingsPreviewButton {
                            id: preview
                            objectName: "hapticPreview"
                            anchors.verticalCenter: parent.verticalCenter
                            title: haptic.previewTitle
                            symbol: "hand.tap"
                            enabled: haptic.isOn
                            onClicked: if (page.feedback) page.feedback.previewHaptic(haptic.action)
                        }
                        KorvelSettingsSwitch {
                            objectName: "hapticSwitch"
                            anchors.verticalCenter: parent.verticalCenter
                            checked: haptic.isOn
                            onToggled: on => KorvelSettingsPageRules.setHaptic(page.settings, haptic.action, on)
                        }
                    }
                    KorvelHelpTip {
                        text: haptic.detail
                        suppressed: preview.hovered
                    }
                }
                KorvelSettingsSeparator {
                    visible: haptic.index < KorvelSettingsPageRules.hapticRows.count - 1
                }
            }
        }
    }

    KorvelSettingsGroup {
        title: qsTr("Meeting sound")
        slot: 1
        Item {
            width: parent.width
            height: 44
            KorvelSettingsRow {
                label: qsTr("Play before a meeting")
                KorvelSettingsSwitch {
                    objectName: "meetingSoundSwitch"
                    anchors.verticalCenter: parent.verticalCenter
                    checked: page.preference("meetingSoundEnabled") === true
                    onToggled: on => page.settings.setPreference("meetingSoundEnabled", on)
                }
            }
            KorvelHelpTip { text: qsTr("Play once when a meeting enters your heads-up window") }
        }
        KorvelSettingsSeparator {}
        KorvelSettingsRow {
            label: qsTr("Chime")
            spacing: 12
            KorvelSettingsMenu {
                objectName: "chimeMenu"
                anchors.verticalCenter: parent.verticalCenter
                width: 150
                options: KorvelSettingsPageRules.chimeOptions
                current: page.preference("meetingChime") ?? ""
                accessibleLabel: qsTr("Meeting chime")
                onPicked: value => page.settings.setPreference("meetingChime", value)
            }
            KorvelSettingsPreviewButton {
                objectName: "chimePreview"
                anchors.verticalCenter: parent.verticalCenter
                title: qsTr("Preview meeting chime")
                symbol: "play.fill"
                onClicked: if (page.feedback) page.feedback.previewChime()
            }
        }
        KorvelSettingsSeparator {}
        KorvelSliderRow {
            objectName: "volumeRow"
            title: qsTr("Volume")
            value: page.preference("meetingVolume") ?? 0
            from: 0
            to: 1
            unit: "%"
            readout: KorvelSettingsPageRules.volumePercent(value)
            accessibleLabel: qsTr("Meeting chime volume")
            onMoved: value => page.settings.setPreference("meetingVolume", value)
        }
    }
}
