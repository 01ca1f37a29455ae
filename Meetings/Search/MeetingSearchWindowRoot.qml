import QtQuick

// The content of the meeting search window: a dark backdrop holding the search view, which
// goes into `viewSlot` with the model and the store.
Rectangle {
    id: root
    property QtObject model
    property QtObject store

    color: Qt.rgba(0.07, 0.07, 0.075, 1)

    Item {
        id: viewSlot
        objectName: "searchViewSlot"
        anchors.fill: parent
    }
}
