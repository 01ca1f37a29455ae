import QtQuick
import Korvel.Settings
import Korvel.Settings.HotKeys
import Korvel.Updates

// The settings window's content: the settings view with the pages the shell fills.
KorvelSettingsView {
    id: view
    required property var clipboardShortcut
    required property var meetingSearchShortcut
    required property var markMomentShortcut
    required property KorvelUpdateController updates
    // The About page's what's-new card was pressed.
    signal showWhatsNew()

    activityPage: Component {
        KorvelSettingsPage {
            KorvelSettingsGroup {
                title: qsTr("Keyboard")
                slot: 0
                ClipboardShortcutSettings {
                    width: parent.width
                    controller: view.clipboardShortcut
                    title: qsTr("Search clipboard")
                }
                KorvelSettingsSeparator {}
                ClipboardShortcutSettings {
                    width: parent.width
                    controller: view.meetingSearchShortcut
                    title: qsTr("Search meetings")
                }
                KorvelSettingsSeparator {}
                ClipboardShortcutSettings {
                    width: parent.width
                    controller: view.markMomentShortcut
                    //: Bookmark the current moment of a meeting recording
                    title: qsTr("Mark moment")
                    detail: qsTr("Works while a meeting is recording.")
                }
            }
        }
    }

    aboutPage: Component {
        KorvelUpdateSettings {
            updates: view.updates
            onShowWhatsNew: view.showWhatsNew()
        }
    }
}
