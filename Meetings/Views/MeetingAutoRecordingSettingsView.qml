import QtQuick
import Korvel.Rendering.Design
import Korvel.Meetings.Views

// The meeting settings page, as the settings window's "Meetings" group shows it: automatic
// recording with the scheduler's status line, call offers, stopping when the call ends, the
// live transcript, credit in shared notes, the local language model, the learned spellings,
// the speaker engine and the meeting models. The host hands in the settings accent and its switch (see
// MeetingSettingsToggle); every switch is stored at once.
Column {
    id: page
    property QtObject store
    property QtObject preferences
    property QtObject scheduler: null
    // The application's MeetingIntelligenceSettingsModel; without one the row is left out.
    property QtObject intelligence: null
    // Which speaker engine runs (`title`) and why the other is unavailable (`reason`); without
    // one the row is left out.
    property QtObject speakerEngine: null
    property color accent: Tokens.dockMint
    property Component switchStyle: null
    readonly property alias model: pageModel

    Korvlet.accent: page.accent
    leftPadding: 14
    rightPadding: 14
    spacing: 0

    MeetingSettingsModel {
        id: pageModel
        preferences: page.preferences
        scheduler: page.scheduler
    }

    readonly property real contentWidth: width - leftPadding - rightPadding

    component Divider: Rectangle { height: 1; color: Tokens.separator }

    MeetingSettingsToggle {
        objectName: "meetingSwitch0"
        width: page.contentWidth
        switchStyle: page.switchStyle
        title: pageModel.switches[0].title
        detail: pageModel.switches[0].detail
        isOn: pageModel.switches[0].isOn
        onToggled: on => pageModel.setSwitch(0, on)
    }
    Row {
        objectName: "schedulerMessage"
        visible: pageModel.schedulerMessage.length > 0
        width: page.contentWidth
        bottomPadding: 14
        spacing: 6
        SymbolIcon {
            width: 12; height: 12; pointSize: 11
            name: "clock.badge.exclamationmark"
            color: Tokens.dockCoral
        }
        Text {
            width: parent.width - 18
            text: pageModel.schedulerMessage
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 11
            color: Tokens.dockCoral
        }
    }

    Repeater {
        model: 4
        delegate: Column {
            required property int index
            readonly property var row: pageModel.switches[index + 1]
            width: page.contentWidth
            Divider { width: page.contentWidth }
            MeetingSettingsToggle {
                objectName: "meetingSwitch" + (index + 1)
                width: page.contentWidth
                switchStyle: page.switchStyle
                title: row.title
                detail: row.detail
                isOn: row.isOn
                onToggled: on => pageModel.setSwitch(row.id, on)
            }
        }
    }

    Divider { width: page.contentWidth; visible: page.intelligence !== null }
    MeetingIntelligenceSettings {
        objectName: "intelligenceRow"
        visible: page.intelligence !== null
        width: page.contentWidth
        model: page.intelligence
    }

    Divider { width: page.contentWidth }
    MeetingVocabularySettings {
        objectName: "vocabulary"
        width: page.contentWidth
        settings: pageModel
    }

    Divider { width: page.contentWidth; visible: page.speakerEngine !== null }
    Column {
        objectName: "speakerEngineRow"
        visible: page.speakerEngine !== null
        width: page.contentWidth
        topPadding: 12
        bottomPadding: 12
        spacing: 3
        Row {
            width: parent.width
            Text {
                width: parent.width - engineTitle.width
                text: qsTr("Telling speakers apart")
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 13
                color: Tokens.dockText
            }
            Text {
                id: engineTitle
                objectName: "speakerEngineTitle"
                text: page.speakerEngine ? page.speakerEngine.title : ""
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: Tokens.dockSecondary
            }
        }
        Text {
            objectName: "speakerEngineReason"
            visible: text.length > 0
            width: parent.width
            text: page.speakerEngine ? page.speakerEngine.reason : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 11
            color: Tokens.dockSecondary
        }
    }

    Divider { width: page.contentWidth }
    Item {
        width: page.contentWidth
        height: status.visible ? status.implicitHeight + 28 : 0
        MeetingModelStatus {
            id: status
            y: 14
            width: parent.width
            store: page.store
            showsReady: true
            // The language-model row says it, asked afresh while shown.
            showsReason: page.intelligence === null
        }
    }
}
