import QtQuick
import Korvel.Rendering.Design
import Korvel.Meetings.Questions
import ".."

GallerySheet {
    title: "Meeting answer card: answered with three sources, unanswered, answering, and without a model the meetings holding the question's words with the settings link"
    Row {
        spacing: 16
        Repeater {
            model: [["answered", "unanswered"], ["answering", "off"]]
            Column {
                required property var modelData
                spacing: 16
                Repeater {
                    model: parent.modelData
                    RailCard {
                        required property string modelData
                        padding: 20
                        Korvlet.accent: Tokens.dockLavender
                        MeetingAnswerCard {
                            width: 380
                            model: Samples.askModel(modelData)
                        }
                    }
                }
            }
        }
    }
}
