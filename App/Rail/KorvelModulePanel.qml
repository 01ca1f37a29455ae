import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Qt5Compat.GraphicalEffects
import Korvel.Rendering.Design
import Korvel.App.Rail

// One module's panel: a header with the title and the way back to the rail, the module's
// content scrolling above its optional accessory, clipped to a card of radius 27. A module
// whose view does not exist yet shows its title and nothing else.
Item {
    id: root
    required property QtObject view
    required property var module
    readonly property string contentUrl: view.contentUrl(module.id)
    Korvlet.accent: module.accent

    layer.enabled: true
    layer.effect: OpacityMask {
        maskSource: Rectangle {
            width: root.width
            height: root.height
            radius: 27
            visible: false
        }
    }

    Row {
        id: header
        x: 24
        y: 15
        width: root.width - 48
        height: 25
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - back.width
            text: root.module.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pointSize: 12
            font.weight: Font.DemiBold
            color: Qt.rgba(1, 1, 1, 0.52)
        }
        T.AbstractButton {
            id: back
            width: 25
            height: 25
            focusPolicy: Qt.NoFocus
            Accessible.name: qsTr("Back to Korvel")
            ToolTip.text: qsTr("Back to Korvel")
            ToolTip.visible: hovered
            ToolTip.delay: Tokens.helpDelayMilliseconds
            hoverEnabled: true
            contentItem: SymbolIcon {
                name: "chevron.right"
                pointSize: 10
                color: Qt.rgba(1, 1, 1, 0.4)
            }
            onClicked: root.view.closeModule()
        }
    }

    Flickable {
        id: scroll
        objectName: "moduleScroll"
        anchors.top: header.bottom
        anchors.topMargin: 2
        anchors.bottom: accessory.top
        width: root.width
        contentWidth: width
        contentHeight: content.item ? content.item.height : 0
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        Loader {
            id: content
            width: scroll.width
            Component.onCompleted: {
                if (root.contentUrl.length > 0)
                    setSource(root.contentUrl, { store: root.view.store(root.module.id) })
            }
            onLoaded: item.width = Qt.binding(() => scroll.width)
        }
    }
    Item {
        id: accessory
        anchors.bottom: parent.bottom
        width: root.width
        height: 0
    }
}
