import QtQuick
import Korvel.Rendering.Design.WindowStyle

// One page of the settings view: a column of groups, 20 pt apart. The view sets `controller`
// and `key` (the page's key, such as "Korvlets") when it loads the page; the groups placed
// directly in the page read both. A page hides a group whose content is missing by making
// it invisible; the later groups keep their slots.
Column {
    property KorvelSettingsLayout controller
    property string key
    // Where the view places the page in its page area; the groups' plate frames start there.
    property point origin: Qt.point(0, 0)
    spacing: 20
}
