import QtQuick
import Korvel.Rendering.Design
import Korvel.Settings
import Korvel.Settings.Pages

// The Speech page: whether voice recordings are transcribed once saved and in which
// language recordings and meetings are transcribed; the meeting settings as a second group
// when the host has them; below the groups, without a plate, the speech model's status.
KorvelSettingsControllerPage {
    id: page
    property Component meetingRecordingContent: null
    property Component transcriptionContent: null

    readonly property int revision: settings ? settings.preferencesRevision : 0
    readonly property var supportedLocales: settings ? settings.supportedLocales : []
    // The revision is read in the condition, so a compiled binding keeps the dependency.
    function preference(field) {
        return settings && page.revision >= 0 ? settings.preference(field) : undefined
    }

    KorvelSettingsGroup {
        title: qsTr("Transcription")
        slot: 0
        KorvelSettingsRow {
            label: qsTr("Transcribe after recording")
            KorvelSettingsSwitch {
                objectName: "autoTranscribeSwitch"
                anchors.verticalCenter: parent.verticalCenter
                checked: page.preference("recorderAutoTranscribe") === true
                onToggled: on => page.settings.setPreference("recorderAutoTranscribe", on)
            }
        }
        KorvelSettingsSeparator {}
        KorvelSettingsRow {
            label: qsTr("Language")
            spacing: 12
            KorvelSettingsMenu {
                objectName: "languageMenu"
                anchors.verticalCenter: parent.verticalCenter
                width: 220
                readonly property string stored: page.preference("transcriptionLanguage") ?? ""
                options: KorvelSettingsPageRules.languageEntries(page.supportedLocales).map(
                    entry => ({ value: entry.tag, title: entry.title }))
                current: stored
                fallbackTitle: KorvelSettingsPageRules.languageTitle(stored, page.supportedLocales)
                accessibleLabel: qsTr("Transcription language")
                onPicked: value => page.settings.setPreference("transcriptionLanguage", value)
            }
        }
    }

    KorvelSettingsGroup {
        objectName: "meetingsGroup"
        title: qsTr("Meetings")
        slot: 1
        visible: page.meetingRecordingContent !== null
        Loader {
            width: parent.width
            sourceComponent: page.meetingRecordingContent
        }
    }

    Loader {
        width: parent.width
        visible: sourceComponent !== null
        sourceComponent: page.transcriptionContent
    }
}
