import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Korvel.Rendering.Design
import Korvel.Modules.Clipboard

// One history entry of the clipboard panel: kind, age, thumbnail and text, with the
// favourite star over its top-trailing corner. A click pastes; a drag carries the content
// into another application. Copied content is always shown as plain text.
// By keyboard the row is a Tab stop: Return or Space pastes, the arrows ask for the row above
// or below, the menu key (or Shift+F10) opens its menu, and a typed character goes to the search.
Item {
    id: row
    required property double entryId
    required property string kind
    required property string text
    required property string thumbnailPath
    // Seconds since 2001.
    required property double createdAt
    required property bool isFavourite
    required property ClipboardPanelStore store
    property color accent: Korvlet.accent
    property bool isHovered: false
    property bool isSelected: false
    // The moment the age counts from, in seconds since 2001; the panel keeps it current.
    property double now: 0

    signal pasteRequested(double entryId, bool selects)
    signal hoverChanged(bool hovered)
    signal favouriteRequested()
    signal removeRequested(bool animated)
    // The row took the keys, by Tab or an arrow.
    signal focused()
    signal stepRequested(int step)
    signal typed(string text)

    function focusRow() { pasteButton.forceActiveFocus(Qt.TabFocusReason) }
    // The control that pastes: the swipe row around it draws its focus ring.
    readonly property alias pasteControl: pasteButton

    implicitWidth: 312
    implicitHeight: body.implicitHeight + 18

    // Hover and selection come and go with the panel motion: the settle spring, or linear
    // over 0.1 s under reduced motion. The levels run 0 to 1; the spring may overshoot.
    readonly property MotionValue hoverMotion: MotionValue { target: row.isHovered ? 1 : 0 }
    readonly property MotionValue selectionMotion: MotionValue { target: row.isSelected ? 1 : 0 }
    readonly property real hoverLevel: Math.max(0, Math.min(1, hoverMotion.value))
    readonly property real selectionLevel: Math.max(0, Math.min(1, selectionMotion.value))
    readonly property real headerLevel: Math.max(hoverLevel, selectionLevel)
    readonly property color headerColor: Tokens.mix(Tokens.dockSecondary, accent, headerLevel)

    Item {
        id: highlight
        anchors.fill: parent
        anchors.leftMargin: -10
        anchors.rightMargin: -10
        // The white of hover gives way to the accent of the selection.
        Rectangle {
            objectName: "hoverHighlight"
            anchors.fill: parent
            radius: 9
            color: Tokens.cardFill
            opacity: row.hoverLevel * (1 - row.selectionLevel)
        }
        Rectangle {
            objectName: "selectionHighlight"
            anchors.fill: parent
            radius: 9
            color: Tokens.withOpacity(row.accent, Tokens.accentMarkedAlpha)
            opacity: row.selectionLevel
        }
    }

    T.AbstractButton {
        id: pasteButton
        objectName: "clipboardRow"
        anchors.fill: parent
        focusPolicy: Qt.TabFocus
        hoverEnabled: true
        onHoveredChanged: row.hoverChanged(hovered)
        onClicked: row.pasteRequested(row.entryId, true)
        onActiveFocusChanged: if (activeFocus) row.focused()
        // The panel moves the selection, and the keys with it.
        RowKeys.stepsRows: false
        RowKeys.menu: contextMenu
        Keys.onReturnPressed: row.pasteRequested(row.entryId, true)
        Keys.onEnterPressed: row.pasteRequested(row.entryId, true)
        Accessible.name: ClipboardPanel.kindLabel(row.kind) + ", " + body.shownText
        ToolTip.text: qsTr("Click to paste into your previous app. Drag to another app.")
        ToolTip.visible: hovered && !star.hovered
        ToolTip.delay: Tokens.helpDelayMilliseconds
    }

    DragHandler {
        target: null
        onActiveChanged: if (active) Qt.callLater(ClipboardPanel.drag, row.store, row.entryId, row)
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: contextMenu.popup()
    }

    Keys.onUpPressed: row.stepRequested(-1)
    Keys.onDownPressed: row.stepRequested(1)
    Keys.onPressed: event => {
        if (KeyboardNavigation.typesText(event.text, event.modifiers)) {
            row.typed(event.text)
            event.accepted = true
        }
    }

    Column {
        id: body
        readonly property string shownText: ClipboardPanel.displayText(row.kind, row.text)
        x: 0
        y: 17
        width: row.width
        spacing: 11

        Row {
            width: parent.width - 26
            spacing: 6
            SymbolIcon {
                id: kindSymbol
                anchors.verticalCenter: parent.verticalCenter
                width: 10; height: 10
                pointSize: 10
                name: ClipboardPanel.kindSymbol(row.kind)
                color: row.headerColor
            }
            Text {
                id: kindName
                anchors.verticalCenter: parent.verticalCenter
                text: ClipboardPanel.kindLabel(row.kind).toUpperCase()
                textFormat: Text.PlainText
                font.pixelSize: 9; font.weight: Font.Medium; font.letterSpacing: 1.4
                color: row.headerColor
            }
            Item {
                width: Math.max(0, parent.width - kindSymbol.width - kindName.implicitWidth - age.implicitWidth
                                - returnSymbol.width - 3 - 4 * parent.spacing)
                height: 1
            }
            Text {
                id: age
                anchors.verticalCenter: parent.verticalCenter
                objectName: "entryAge"
                text: ClipboardPanel.relativeDate(row.createdAt, row.now)
                textFormat: Text.PlainText
                font.pixelSize: 9; font.weight: Font.Medium
                color: row.headerColor
            }
            SymbolIcon {
                id: returnSymbol
                anchors.verticalCenter: parent.verticalCenter
                width: 13; height: 10
                pointSize: 10
                name: "return"
                color: row.headerColor
                opacity: row.hoverLevel
            }
        }

        Image {
            visible: row.kind === "image" && row.thumbnailPath.length > 0 && status === Image.Ready
            source: row.kind === "image" ? ClipboardPanel.thumbnailSource(row.thumbnailPath) : ""
            asynchronous: false
            cache: false // the shared thumbnail cache keeps them
            fillMode: Image.PreserveAspectFit
            horizontalAlignment: Image.AlignLeft
            width: Math.min(parent.width, implicitHeight > 0 ? implicitWidth * Math.min(1, 130 / implicitHeight)
                                                            : implicitWidth)
            height: visible ? Math.min(130, implicitHeight) : 0
        }

        Text {
            width: parent.width
            text: body.shownText
            textFormat: Text.PlainText
            font.pixelSize: ClipboardPanel.textPixelSize(row.kind)
            lineHeightMode: Text.FixedHeight
            lineHeight: font.pixelSize * 1.2 + 3
            maximumLineCount: ClipboardPanel.textLineLimit(row.kind)
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            color: Tokens.dockText
        }

        Item {
            width: parent.width
            height: 5
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Tokens.separator }
        }
    }

    KorvelButton {
        id: star
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 8
        anchors.rightMargin: -6
        width: 28; height: 28
        readonly property string label: row.isFavourite ? qsTr("Remove favourite") : qsTr("Add favourite")
        Accessible.name: label
        ToolTip.text: label
        ToolTip.visible: hovered
        ToolTip.delay: Tokens.helpDelayMilliseconds
        onClicked: row.favouriteRequested()
        contentItem: Item {
            SymbolIcon {
                anchors.centerIn: parent
                width: 12; height: 12
                pointSize: 12
                name: row.isFavourite ? "star.fill" : "star"
                color: row.isFavourite ? row.accent : Tokens.dockSecondary
            }
        }
    }

    KorvelMenu {
        id: contextMenu
        KorvelMenuItem { text: qsTr("Paste"); onTriggered: row.pasteRequested(row.entryId, false) }
        KorvelMenuItem { text: qsTr("Copy"); onTriggered: row.store.copyEntry(row.entryId) }
        KorvelMenuItem { text: star.label; onTriggered: row.favouriteRequested() }
        KorvelMenuSeparator {}
        KorvelMenuItem { text: qsTr("Remove"); onTriggered: row.removeRequested(false) }
    }
}
