import QtQuick
import Korvel.Rendering.Design
import Korvel.Meetings.Detail

// The content of the "Add reminder" window on the rail's surface and mint accent: the
// reminder review for the draft, or, without a review model, the draft's title.
Rectangle {
    id: root
    property string draftTitle
    property bool showsKorvelOption
    // The review sheet's model; the window closes when the store drops the draft.
    property QtObject review

    color: Tokens.dockSurface
    Korvlet.accent: Tokens.dockMint

    Loader {
        objectName: "reviewSlot"
        anchors.fill: parent
        sourceComponent: root.review ? reviewComponent : titleComponent
    }
    Component {
        id: reviewComponent
        MeetingReminderReview { review: root.review }
    }
    Component {
        id: titleComponent
        Item {
            Text {
                x: 20; y: 20
                width: parent.width - 40
                text: root.draftTitle
                textFormat: Text.PlainText
                color: Tokens.dockText
                font.pixelSize: 15
                font.weight: Font.DemiBold
                wrapMode: Text.Wrap
            }
        }
    }
}
