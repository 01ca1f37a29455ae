import QtQuick
import Korvel.Rendering.Design
import Korvel.Settings
import Korvel.Settings.Pages

// The Activity page: launch at login, whether and how each module peeks out beside the rail,
// the timing of peeks, and the hot keys. The host passes the launch-at-login view and the
// hot-key rows as components; a missing one leaves its group or row out, and the groups keep
// their slots 0 to 3.
KorvelSettingsControllerPage {
    id: page
    property Component loginItemContent: null
    property Component clipboardShortcutContent: null
    property Component meetingSearchShortcutContent: null
    property Component markMomentShortcutContent: null

    readonly property var peekRows: {
        // The revision is read in the condition, so a compiled binding keeps the dependency.
        if (!settings || settings.preferencesRevision < 0)
            return []
        return KorvelSettingsPageRules.peekRows(settings)
    }
    readonly property var keyboardSeparators: KorvelSettingsPageRules.keyboardSeparators(
        clipboardShortcutContent !== null, meetingSearchShortcutContent !== null, markMomentShortcutContent !== null)

    KorvelSettingsGroup {
        objectName: "startupGroup"
        title: qsTr("Startup")
        slot: 0
        visible: page.loginItemContent !== null
        Loader {
            width: parent.width
            sourceComponent: page.loginItemContent
        }
    }

    KorvelSettingsGroup {
        objectName: "peeksGroup"
        title: qsTr("Activity peeks")
        detail: qsTr("At the screen’s edge")
        slot: 1
        Repeater {
            model: page.peekRows
            delegate: Column {
                id: peek
                required property var modelData
                width: parent ? parent.width : 0
                Item {
                    id: peekRow
                    objectName: "peekRow"
                    property string moduleID: peek.modelData.id
                    width: parent.width
                    height: 44
                    Row {
                        x: 14
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 12
                        Item {
                            width: 22
                            height: 18
                            anchors.verticalCenter: parent.verticalCenter
                            SymbolIcon {
                                anchors.centerIn: parent
                                width: 16; height: 16
                                name: peek.modelData.symbol
                                pointSize: 15
                                color: peek.modelData.color
                            }
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.max(0, peekRow.width - 14 - 22 - 12 - 12 - 150 - 14)
                            text: peek.modelData.title
                            textFormat: Text.PlainText
                            color: Tokens.dockText
                            font.pixelSize: KorvelSettingsTheme.fontSize
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                    }
                    KorvelHelpTip { text: KorvelSettingsPageRules.peekRowTooltip }
                    KorvelSettingsMenu {
                        objectName: "peekMenu"
                        anchors.right: parent.right
                        anchors.rightMargin: 14
                        anchors.verticalCenter: parent.verticalCenter
                        width: 150
                        options: KorvelSettingsPageRules.peekPolicyOptions
                        current: peek.modelData.policy
                        accessibleLabel: peek.modelData.menuLabel
                        onPicked: value => KorvelSettingsPageRules.setPeekPolicy(page.settings, peek.modelData.id, value)
                    }
                }
                KorvelSettingsSeparator {
                    objectName: "peekSeparator"
                    visible: peek.modelData.separator
                }
            }
        }
    }

    KorvelSettingsGroup {
        objectName: "timingGroup"
        title: qsTr("Timing")
        slot: 2
        Repeater {
            model: KorvelSettingsPageRules.timingSliders
            delegate: Column {
                id: timing
                required property string field
                required property string title
                required property real minimum
                required property real maximum
                required property real step
                required property string unit
                required property int fractionalDigits
                required property string tooltip
                required property int index
                width: parent ? parent.width : 0
                KorvelSettingsSeparator { visible: timing.index > 0 }
                KorvelSliderRow {
                    objectName: "timingRow"
                    title: timing.title
                    tooltip: timing.tooltip
                    value: {
                        if (!page.settings || page.settings.preferencesRevision < 0)
                            return timing.minimum
                        return page.settings.preference(timing.field)
                    }
                    from: timing.minimum
                    to: timing.maximum
                    stepSize: timing.step
                    unit: timing.unit
                    fractionalDigits: timing.fractionalDigits
                    onMoved: value => page.settings.setPreference(
                        timing.field, KorvelSettingsPageRules.snapped(timing.field, value))
                }
            }
        }
    }

    KorvelSettingsGroup {
        objectName: "keyboardGroup"
        title: qsTr("Keyboard")
        slot: 3
        visible: page.clipboardShortcutContent !== null || page.meetingSearchShortcutContent !== null
                 || page.markMomentShortcutContent !== null
        Loader {
            width: parent.width
            visible: sourceComponent !== null
            sourceComponent: page.clipboardShortcutContent
        }
        KorvelSettingsSeparator {
            objectName: "keyboardSeparator"
            visible: page.keyboardSeparators.meetingSearch
        }
        Loader {
            width: parent.width
            visible: sourceComponent !== null
            sourceComponent: page.meetingSearchShortcutContent
        }
        KorvelSettingsSeparator {
            objectName: "keyboardSeparator"
            visible: page.keyboardSeparators.markMoment
        }
        Loader {
            width: parent.width
            visible: sourceComponent !== null
            sourceComponent: page.markMomentShortcutContent
        }
    }
}
