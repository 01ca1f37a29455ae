import QtQuick
import Korvel.Rendering.Design
import Korvel.Meetings.Search.Views

// A text with the first occurrence of each query term in bold and the accent colour. The
// text is escaped before the marks are added, so nothing in it renders as markup.
Text {
    property string source
    property string query
    property color accent
    textFormat: Text.StyledText
    text: MeetingSearchText.markup(source, query, accent)
    color: Tokens.dockText
    wrapMode: Text.Wrap
}
