import QtQuick
import Korvel.Settings
import Korvel.Rendering.Design
import Korvel.Settings.HotKeys
import Korvel.Settings.Korvlets
import Korvel.Settings.Pages
import Korvel.Updates
import Korvel.Meetings.Views

// The settings window's content: the settings view with the pages the shell fills, the
// updates' About page among them.
KorvelSettingsView {
    id: view
    required property var clipboardShortcut
    required property var meetingSearchShortcut
    required property var markMomentShortcut
    property KorvelDisplaySettingsModel displaySettings
    property KorvelAppLanguage appLanguage
    required property KorvelUpdateController updates
    // The About page's what's-new card was pressed.
    signal showWhatsNew()

    korvletsPage: Component {
        KorvelKorvletsPage {
            displays: view.displaySettings
            language: view.appLanguage
        }
    }
    property var loginItem: null
    property KorvelFeedbackPreview feedbackPreview: null
    property KorvelSpeechModelStatus speechModelStatus: null
    // The meetings page's objects: store, preferences, scheduler and intelligence.
    property var meetingSettings: null

    Component {
        id: loginItemView
        KorvelLoginItemSettings { controller: view.loginItem }
    }
    Component {
        id: clipboardShortcutView
        ClipboardShortcutSettings {
            controller: view.clipboardShortcut
            title: qsTr("Search clipboard")
        }
    }
    Component {
        id: meetingSearchShortcutView
        ClipboardShortcutSettings {
            controller: view.meetingSearchShortcut
            title: qsTr("Search meetings")
        }
    }
    Component {
        id: markMomentShortcutView
        ClipboardShortcutSettings {
            controller: view.markMomentShortcut
            //: Bookmark the current moment of a meeting recording
            title: qsTr("Mark moment")
            detail: qsTr("Works while a meeting is recording.")
        }
    }
    Component {
        id: transcriptionView
        KorvelTranscriptionSettings { status: view.speechModelStatus }
    }

    Component {
        id: meetingSettingsView
        MeetingAutoRecordingSettingsView {
            store: view.meetingSettings.store
            preferences: view.meetingSettings.preferences
            scheduler: view.meetingSettings.scheduler
            intelligence: view.meetingSettings.intelligence
            speakerEngine: view.meetingSettings.speakers ?? null
            accent: KorvelSettingsTheme.accent
            switchStyle: Component { KorvelSettingsSwitch {} }
        }
    }

    activityPage: Component {
        KorvelActivityPage {
            loginItemContent: view.loginItem ? loginItemView : null
            clipboardShortcutContent: view.clipboardShortcut ? clipboardShortcutView : null
            meetingSearchShortcutContent: view.meetingSearchShortcut ? meetingSearchShortcutView : null
            markMomentShortcutContent: view.markMomentShortcut ? markMomentShortcutView : null
        }
    }
    feedbackPage: Component {
        KorvelFeedbackPage { feedback: view.feedbackPreview }
    }
    speechPage: Component {
        KorvelSpeechPage {
            transcriptionContent: view.speechModelStatus ? transcriptionView : null
            meetingRecordingContent: view.meetingSettings ? meetingSettingsView : null
        }
    }

    aboutPage: Component {
        KorvelUpdateSettings {
            updates: view.updates
            onShowWhatsNew: view.showWhatsNew()
        }
    }
}
