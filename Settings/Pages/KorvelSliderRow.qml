import QtQuick
import Korvel.Rendering.Design
import Korvel.Settings
import Korvel.Settings.Pages

// A slider row, 48 pt high: the title, then the slider (170 pt) and the value with its unit
// in a 58 pt read-out at the trailing end. `value` is what the row shows; moved() carries the
// slider's new value for the owner to store. `readout` is the read-out's number (the value
// unless given); `accessibleLabel` names the slider (the title unless given).
Item {
    id: row
    property string title
    property string tooltip
    property real value
    property real from: 0
    property real to: 1
    property real stepSize: 0
    property string unit
    property int fractionalDigits: 0
    property real readout: value
    property string accessibleLabel: title
    signal moved(real value)

    width: parent ? parent.width : 0
    height: 48

    KorvelSettingsRow {
        label: row.title
        rowHeight: 48
        spacing: 16
        KorvelSettingsSlider {
            objectName: "settingsSlider"
            anchors.verticalCenter: parent.verticalCenter
            width: 170
            from: row.from
            to: row.to
            stepSize: row.stepSize
            value: row.value
            accessibleLabel: row.accessibleLabel
            // The owner stores the move; the slider then shows the stored value again.
            onMoved: {
                row.moved(value)
                value = Qt.binding(() => row.value)
            }
        }
        Item {
            width: 58
            height: 20
            anchors.verticalCenter: parent.verticalCenter
            KorvelSettingsValue {
                objectName: "sliderReadout"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                value: row.readout
                unit: row.unit
                fractionalDigits: row.fractionalDigits
                fontSize: 11
            }
        }
    }
    KorvelHelpTip { text: row.tooltip }
}
