import QtQuick
import Korvel.Rendering.Design.WindowStyle
import Korvel.Rendering.Design.Tokens

// A row of a group: the label, a gap, and the controls at the trailing end, 44 pt high
// (`rowHeight` where a page states another) with 14 pt of padding. A control that declares
// `accessibleLabel` and has none is given the row's label as its hidden accessible name.
Item {
    id: row
    property string label
    property real spacing: 8
    property real rowHeight: 44
    default property alias controls: controlRow.data

    width: parent ? parent.width : 0
    implicitHeight: rowHeight
    height: rowHeight

    // The controls this row named, so a new label renames them.
    property var namedControls: []
    function nameControls() {
        for (let i = 0; i < controlRow.children.length; ++i) {
            const control = controlRow.children[i]
            if (control.accessibleLabel === undefined)
                continue
            const named = namedControls.indexOf(control) >= 0
            if (control.accessibleLabel !== "" && !named)
                continue
            control.accessibleLabel = row.label
            if (!named)
                namedControls.push(control)
        }
    }
    onLabelChanged: nameControls()
    Component.onCompleted: nameControls()

    Text {
        objectName: "rowLabel"
        x: 14
        width: Math.max(0, controlRow.x - 14 - row.spacing)
        anchors.verticalCenter: parent.verticalCenter
        text: row.label
        color: Tokens.dockText
        font.pixelSize: KorvelSettingsTheme.fontSize
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    Row {
        id: controlRow
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        spacing: row.spacing
        onChildrenChanged: row.nameControls()
    }
}
