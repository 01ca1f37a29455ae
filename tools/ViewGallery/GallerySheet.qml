import QtQuick
import Korvel.Rendering.Design

// A gallery page: a stand-in desktop in the page's colour scheme, a title, and the
// page's specimens laid out in a column. Menus and dialogs open on `hosted`, once the page
// is in its window (a popup needs one).
Rectangle {
    id: sheet
    property string title
    signal hosted()
    default property alias specimens: column.data
    implicitWidth: Math.max(column.implicitWidth, heading.implicitWidth) + 48
    implicitHeight: column.implicitHeight + 72
    width: implicitWidth
    height: implicitHeight
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: Samples.dark ? "#1d2330" : "#dfe6ee" }
        GradientStop { position: 0.5; color: Samples.dark ? "#3a2f45" : "#f4e4d6" }
        GradientStop { position: 1; color: Samples.dark ? "#173a3a" : "#cfe7df" }
    }
    Text {
        id: heading
        x: 24; y: 16
        text: sheet.title + (Samples.dark ? " — dark" : " — light")
        font.pixelSize: 15
        font.weight: Font.DemiBold
        color: Samples.dark ? "#f6f5f4" : "#1e1e1e"
    }
    Column {
        id: column
        x: 24; y: 48
        spacing: 16
    }
}
