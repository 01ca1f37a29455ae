import QtQuick
import QtQuick.Controls
import Korvel.Rendering.Design
import Korvel.Meetings.Detail.Topics

// The meeting's topics beside the tab row: the suggestions still open, every library topic as
// a checkbox and "New topic…" with its dialog. Each change is saved through the store.
KorvelButton {
    id: root
    property QtObject store
    property string meetingId
    readonly property alias topics: topicsModel
    readonly property alias menu: menu
    readonly property alias newTopicDialog: newTopicDialog
    readonly property color accent: Korvlet.accent
    readonly property color tint: topicsModel.hasTopics ? accent : Tokens.dockSecondary

    implicitHeight: 29
    leftPadding: 10; rightPadding: 10
    Accessible.name: qsTr("Edit meeting topics")
    Accessible.description: topicsModel.accessibleValue
    ToolTip.visible: hovered
    ToolTip.delay: Tokens.helpDelayMilliseconds
    ToolTip.text: qsTr("Group meetings by project, client, or subject")
    onClicked: menu.popup(root, 0, root.height)

    MeetingTopicsMenuModel { id: topicsModel; store: root.store; meetingId: root.meetingId }

    background: Rectangle { radius: height / 2; color: Tokens.withOpacity(root.accent, topicsModel.hasTopics ? Tokens.accentQuietPillAlpha : Tokens.accentEmptyPillAlpha) }
    contentItem: Row {
        spacing: 5
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            width: 10; height: 10; pointSize: 10
            name: "tag"
            color: root.tint
        }
        Text {
            objectName: "topicsTitle"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, 125 - 10 - 8 - 2 * 5 - root.leftPadding - root.rightPadding)
            text: topicsModel.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 11; font.weight: Font.Medium
            color: root.tint
        }
        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            width: 8; height: 8; pointSize: 8
            name: "chevron.down"
            color: root.tint
        }
    }

    KorvelMenu {
        id: menu
        function indexOf(item) {
            for (let i = 0; i < count; ++i) {
                if (itemAt(i) === item)
                    return i
            }
            return count
        }
        KorvelMenuItem {
            visible: topicsModel.suggestions.length > 0
            height: visible ? implicitHeight : 0
            enabled: false
            text: qsTr("Suggested")
        }
        Instantiator {
            model: topicsModel.suggestions
            delegate: KorvelMenuItem {
                objectName: "suggestionItem"
                required property string modelData
                text: modelData
                icon.name: "plus"
                onTriggered: topicsModel.addTopic(modelData)
            }
            onObjectAdded: (index, object) => menu.insertItem(1 + index, object)
            onObjectRemoved: (index, object) => menu.removeItem(object)
        }
        KorvelMenuItem {
            id: libraryHeader
            visible: topicsModel.libraryTopics.count > 0
            height: visible ? implicitHeight : 0
            enabled: false
            text: qsTr("Meeting topics")
        }
        Instantiator {
            model: topicsModel.libraryTopics
            delegate: KorvelMenuItem {
                id: topicItem
                objectName: "libraryTopicItem"
                required property string topicName
                required property string topicTitle
                required property bool isChecked
                required property bool isEnabled
                text: topicTitle
                checkable: true
                checked: isChecked
                enabled: isEnabled
                onTriggered: {
                    topicsModel.setTopic(topicItem.topicName, !topicItem.isChecked)
                    // The press ticked the box; the row's state decides it again.
                    checked = Qt.binding(() => topicItem.isChecked)
                }
            }
            onObjectAdded: (index, object) => menu.insertItem(menu.indexOf(libraryHeader) + 1 + index, object)
            onObjectRemoved: (index, object) => menu.removeItem(object)
        }
        KorvelMenuSeparator { visible: topicsModel.libraryTopics.count > 0; height: visible ? implicitHeight : 0 }
        KorvelMenuItem {
            objectName: "newTopicItem"
            text: qsTr("New topic…")
            enabled: topicsModel.canAddTopic
            onTriggered: {
                newTopicField.text = ""
                newTopicDialog.open()
            }
        }
    }

    KorvelDialog {
        id: newTopicDialog
        objectName: "newTopicDialog"
        title: qsTr("New meeting topic")
        message: qsTr("Use a project, client, or subject. This topic will be available across your meeting library.")
        acceptTitle: qsTr("Add")
        canAccept: topicsModel.isAddable(newTopicField.text)
        accent: root.accent
        onAccepted: topicsModel.addTopic(newTopicField.text)
        KorvelTextField {
            id: newTopicField
            objectName: "newTopicField"
            width: parent.width
            focus: true
            placeholderText: qsTr("Topic name")
            onAccepted: newTopicDialog.acceptIfAllowed()
        }
    }
}
