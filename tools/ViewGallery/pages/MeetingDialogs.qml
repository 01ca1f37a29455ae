import QtQuick
import Korvel.Rendering.Design
import Korvel.Meetings.Detail
import ".."

GallerySheet {
    id: sheet
    title: "Meeting dialogs and menus: naming a speaker; a new topic with a long name; the speaker menu; the options menu with its note styles"
    readonly property QtObject store: Samples.meetingStore("detail")
    readonly property string meetingId: Samples.meetingIdAt(store, 0)

    // The first item named `name` under `item`.
    function named(item, name) {
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = named(item.children[i], name)
            if (found)
                return found
        }
        return null
    }

    onHosted: {
        renameView.renameDialog.parent = renameHost
        renameView.detail.beginRename("speaker-1")
        topics.newTopicDialog.parent = topicHost
        topics.newTopicDialog.open()
        named(topics.newTopicDialog.contentItem, "newTopicField").text = "Quarterly planning for the northern distribution partners"
        speakerMenu.popup(speakerAnchor, 0, 0)
        optionsButton.options.refresh()
        optionsButton.menu.popup(optionsButton, optionsButton.width - 200, optionsButton.height)
        for (let i = 0; i < optionsButton.menu.count; ++i) {
            const item = optionsButton.menu.itemAt(i)
            if (item && item.subMenu)
                item.triggered()
        }
    }

    Row {
        spacing: 16
        RailCard {
            padding: 20
            Korvlet.accent: Tokens.dockCoral
            Item {
                id: renameHost
                width: 340; height: 360
                clip: true
                MeetingDetailView {
                    id: renameView
                    width: 340
                    store: sheet.store
                    meetingId: sheet.meetingId
                }
            }
        }
        RailCard {
            padding: 20
            Korvlet.accent: Tokens.dockCoral
            Item {
                id: topicHost
                width: 340; height: 360
                MeetingTopicsMenu {
                    id: topics
                    store: sheet.store
                    meetingId: sheet.meetingId
                }
            }
        }
        RailCard {
            padding: 20
            Korvlet.accent: Tokens.dockCoral
            Item {
                width: 240; height: 360
                MeetingDetailModel {
                    id: menusDetail
                    store: sheet.store
                    meetingId: sheet.meetingId
                }
                Text {
                    width: parent.width
                    y: 40
                    wrapMode: Text.Wrap
                    text: "The notes under the menus: nothing of this line shows through a menu's card."
                    font.pixelSize: 13
                    color: Tokens.dockText
                }
                Item { id: speakerAnchor; x: 0; y: 30 }
                MeetingSpeakerMenu { id: speakerMenu; detail: menusDetail; speakerID: "speaker-1" }
            }
        }
        RailCard {
            padding: 20
            Korvlet.accent: Tokens.dockCoral
            Item {
                width: 420; height: 360
                Text {
                    width: parent.width
                    y: 60
                    wrapMode: Text.Wrap
                    text: "Notes under the options menu and its submenu. Notes under the options menu and its submenu. Notes under the options menu and its submenu."
                    font.pixelSize: 13
                    color: Tokens.dockText
                }
                MeetingOptionsMenu {
                    id: optionsButton
                    anchors.right: parent.right
                    detail: menusDetail
                }
            }
        }
    }
}
