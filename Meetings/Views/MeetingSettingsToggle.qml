import QtQuick
import Korvel.Rendering.Design
import Korvel.Meetings.Views

// One switch row of the meeting settings page: the title and the host's switch on a 44-pt
// line, the detail below. `switchStyle` builds the switch: an item with `checked`,
// `accessibleLabel` and a `toggled(bool)` signal; the row shows `isOn` and reports `toggled`.
Column {
    id: root
    property string title
    property bool isOn: false
    property string detail
    property Component switchStyle: null
    signal toggled(bool on)

    spacing: 0

    Item {
        width: root.width
        height: 44
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - control.width - 12
            text: root.title
            wrapMode: Text.Wrap
            font.pixelSize: 12
            color: Tokens.dockText
            Accessible.ignored: true
        }
        Loader {
            id: control
            objectName: "settingsSwitch"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: root.switchStyle
            onLoaded: {
                item.checked = Qt.binding(() => root.isOn)
                item.accessibleLabel = Qt.binding(() => root.title)
                item.toggled.connect(on => root.toggled(on))
            }
        }
    }
    Text {
        objectName: "settingsDetail"
        width: root.width
        bottomPadding: 14
        text: root.detail
        wrapMode: Text.Wrap
        lineHeightMode: Text.FixedHeight
        lineHeight: Math.ceil(fontInfo.pixelSize * 1.2) + 3
        font.pixelSize: 11
        color: Tokens.dockSecondary
    }
}
