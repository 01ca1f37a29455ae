import QtQuick
import QtQuick.Templates as T
import Korvel.Rendering.Design
import Korvel.Modules.Notes

// The notes module in the rail's panel: the library (header, search field, list of notes)
// or the editor of the open note, with the store's error above either. Every edit goes
// straight to the store, which saves it; the view saves nothing itself. While the notes are
// still being read the library shows no count and no empty state, only what is made meanwhile.
Item {
    id: root
    property NotesStore store
    // The open note; empty shows the library.
    property string detailId
    // The search text as typed; it survives a visit to the editor.
    property alias query: library.query
    // The open note's id while the editor shows, else empty: the rail's scroll view goes back
    // to the top whenever it changes (NotesDetailPreferenceKey).
    readonly property string notesDetailPreferenceKey: selection.openNoteId
    readonly property bool editing: selection.exists
    readonly property color accent: Korvlet.accent
    readonly property bool loading: store !== null && store.isLoading

    implicitWidth: 360
    implicitHeight: frame.implicitHeight + 14 + 24

    NotesLibraryModel { id: library; store: root.store }
    NoteSelection { id: selection; store: root.store; noteId: root.detailId }

    // Set by the new-note button, taken by the editor that opens next.
    property bool focusesTitle: false

    // The panel's keys go to the search in the library and to the body in the editor, unless
    // the title has them.
    function focusKeyboardField() {
        const screen = editing ? editorScreen : libraryScreen
        if (screen.item)
            screen.item.focusKeyboardField()
    }

    function createNote() {
        const id = store ? store.createNote() : ""
        if (id.length === 0)
            return
        focusesTitle = true
        detailId = id
    }

    // Changes before the view is complete take effect without animation.
    property bool completed: false
    onEditingChanged: {
        if (!completed)
            return
        libraryScreen.go(editing ? 0 : 1)
        editorScreen.go(editing ? 1 : 0)
    }
    Component.onCompleted: {
        libraryScreen.jump(editing ? 0 : 1)
        editorScreen.jump(editing ? 1 : 0)
        completed = true
    }

    // One of the two screens: it fades (and slides by `offset` unless motion is reduced) as
    // `shown` goes between 0 and 1, and exists only while shown or moving.
    component Screen: Loader {
        id: screen
        property real shown: 0
        property real target: 0
        property real offset: 0
        active: target > 0 || spring.running || ease.running
        opacity: Math.max(0, Math.min(1, shown))
        // A screen on its way out takes no clicks and keeps no focus.
        enabled: target > 0
        x: Tokens.reducesMotion ? 0 : (1 - shown) * offset
        function jump(value) {
            spring.stop()
            ease.stop()
            target = value
            shown = value
        }
        function go(value) {
            target = value
            spring.stop()
            ease.stop()
            const animation = Tokens.reducesMotion ? ease : spring
            animation.to = value
            animation.start()
        }
        SpringAnimation {
            id: spring
            target: screen; property: "shown"
            spring: NotesMotion.screenSpring; damping: NotesMotion.screenDamping; epsilon: 0.005
        }
        NumberAnimation {
            id: ease
            target: screen; property: "shown"
            duration: NotesMotion.reducedScreenMilliseconds; easing.type: Easing.OutQuad
        }
    }

    Column {
        id: frame
        x: 24
        y: 14
        width: root.width - 48
        spacing: 20

        Column {
            id: errorBlock
            objectName: "errorBlock"
            width: parent.width
            spacing: 8
            visible: root.store !== null && root.store.error.length > 0
            Text {
                width: parent.width
                text: root.store ? root.store.error : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 11
                color: Tokens.dockCoral
            }
            KorvelButton {
                objectName: "retrySaveButton"
                visible: root.store !== null && root.store.hasUnsavedChanges
                Accessible.name: retryLabel.text
                contentItem: Text {
                    id: retryLabel
                    text: qsTr("Retry Save")
                    font.pixelSize: 11
                    font.weight: Font.Medium
                    color: Tokens.dockText
                }
                onClicked: root.store.retrySave()
            }
        }

        Item {
            width: parent.width
            height: (root.editing ? editorScreen.item : libraryScreen.item)?.height ?? 0
            Screen {
                id: libraryScreen
                objectName: "libraryScreen"
                width: parent.width
                offset: -10
                sourceComponent: libraryComponent
            }
            Screen {
                id: editorScreen
                objectName: "editorScreen"
                width: parent.width
                offset: 14
                sourceComponent: editorComponent
            }
        }
    }

    Component {
        id: libraryComponent
        Column {
            spacing: 22
            function focusKeyboardField() { searchField.forceActiveFocus() }

            Item {
                width: parent.width
                height: Math.max(heading.implicitHeight, newButton.height)
                Column {
                    id: heading
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - newButton.width - 6
                    spacing: 5
                    Text {
                        width: parent.width
                        text: qsTr("A place for thoughts.")
                        wrapMode: Text.Wrap
                        font.pixelSize: 25
                        font.weight: Font.Medium
                        font.letterSpacing: -0.8
                        color: Tokens.dockText
                    }
                    Text {
                        objectName: "countLine"
                        width: parent.width
                        text: root.loading ? "" : library.countLine
                        elide: Text.ElideRight
                        font.pixelSize: 11
                        color: Tokens.dockSecondary
                    }
                }
                KorvelButton {
                    id: newButton
                    objectName: "newNoteButton"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 32
                    height: 36
                    Accessible.name: qsTr("New note")
                    contentItem: SymbolIcon { name: "square.and.pencil"; pointSize: 18; color: root.accent }
                    onClicked: root.createNote()
                }
            }

            Rectangle {
                width: parent.width
                height: 35
                radius: 11
                color: Tokens.chipFill
                FocusRing { radius: 13; shown: searchField.activeFocus }
                SymbolIcon {
                    id: glass
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    width: 14
                    height: 14
                    name: "magnifyingglass"
                    pointSize: 12
                    color: Tokens.dockSecondary
                }
                KorvelPlainField {
                    id: searchField
                    objectName: "searchField"
                    x: glass.x + glass.width + 9
                    width: parent.width - x - 12
                    anchors.verticalCenter: parent.verticalCenter
                    placeholderText: qsTr("Find a thought")
                    drawsFocusRing: false
                    font.pixelSize: 12
                    Accessible.name: qsTr("Search notes")
                    text: library.query
                    onTextEdited: library.query = text
                }
            }

            // Only the rows in the panel's view are made.
            ViewportListView {
                objectName: "noteList"
                width: parent.width
                visible: library.count > 0
                model: library
                delegate: Column {
                    id: entry
                    required property string noteId
                    required property string displayTitle
                    required property string preview
                    required property string dateText
                    width: ListView.view.width
                    SwipeDeleteRow {
                        // 10 beyond the panel's inset, so the ring inside it clears the text.
                        x: -10
                        width: parent.width + 20
                        height: rowButton.implicitHeight
                        itemId: entry.noteId
                        focusControl: rowButton
                        // Later, so the row is not taken down inside its own signal.
                        onDeleted: Qt.callLater(root.store.removeNote, entry.noteId)
                        KorvelButton {
                            id: rowButton
                            objectName: "noteRow"
                            x: 10
                            width: entry.width
                            drawsFocusRing: false
                            Accessible.name: entry.displayTitle
                            RowKeys.stepsRows: true
                            contentItem: Column {
                                topPadding: 17
                                bottomPadding: 17
                                spacing: 7
                                Item {
                                    width: rowButton.width
                                    height: title.implicitHeight
                                    Text {
                                        id: title
                                        objectName: "rowTitle"
                                        width: parent.width - date.implicitWidth - 12
                                        text: entry.displayTitle
                                        textFormat: Text.PlainText
                                        elide: Text.ElideRight
                                        maximumLineCount: 1
                                        font.pixelSize: 15
                                        font.weight: Font.Medium
                                        color: Tokens.dockText
                                    }
                                    Text {
                                        id: date
                                        anchors.right: parent.right
                                        anchors.baseline: title.baseline
                                        text: entry.dateText
                                        textFormat: Text.PlainText
                                        font.pixelSize: 10
                                        color: Tokens.dockSecondary
                                    }
                                }
                                Text {
                                    width: rowButton.width
                                    text: entry.preview
                                    textFormat: Text.PlainText
                                    wrapMode: Text.Wrap
                                    maximumLineCount: 2
                                    elide: Text.ElideRight
                                    font.pixelSize: 12
                                    color: Tokens.dockSecondary
                                }
                            }
                            onClicked: root.detailId = entry.noteId
                        }
                    }
                    Rectangle { width: parent.width; height: 1; color: Tokens.separator }
                }
            }

            Column {
                objectName: "emptyState"
                width: parent.width
                visible: library.count === 0 && !root.loading
                topPadding: 22
                bottomPadding: 22
                spacing: 10
                Text {
                    objectName: "emptyHeadline"
                    width: parent.width
                    text: library.emptyHeadline
                    wrapMode: Text.Wrap
                    font.pixelSize: 29
                    font.letterSpacing: -0.8
                    color: Tokens.dockText
                }
                Text {
                    objectName: "emptyLine"
                    width: parent.width
                    text: library.emptyLine
                    wrapMode: Text.Wrap
                    font.pixelSize: 12
                    color: Tokens.dockSecondary
                }
            }
        }
    }

    Component {
        id: editorComponent
        Column {
            spacing: 18
            function focusKeyboardField() {
                if (!titleField.focus)
                    bodyEditor.forceActiveFocus()
            }
            Component.onCompleted: {
                if (root.focusesTitle) {
                    root.focusesTitle = false
                    titleField.forceActiveFocus()
                }
            }

            Item {
                width: parent.width
                height: 28
                KorvelButton {
                    objectName: "backButton"
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    height: parent.height
                    Accessible.name: qsTr("Back to notes")
                    contentItem: Row {
                        spacing: 4
                        SymbolIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 10
                            height: 14
                            name: "chevron.left"
                            pointSize: 12
                            color: Tokens.dockText
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: qsTr("Notes")
                            font.pixelSize: 12
                            font.weight: Font.Medium
                            color: Tokens.dockText
                        }
                    }
                    onClicked: root.detailId = ""
                }
                Row {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6
                    Text {
                        objectName: "saveState"
                        anchors.verticalCenter: parent.verticalCenter
                        text: selection.saveState
                        font.pixelSize: 10
                        color: Tokens.dockSecondary
                    }
                    KorvelButton {
                        objectName: "copyButton"
                        width: 26
                        height: 28
                        Accessible.name: qsTr("Copy note")
                        contentItem: SymbolIcon { name: "doc.on.doc"; pointSize: 13; color: Tokens.dockText }
                        onClicked: selection.copy()
                    }
                }
            }

            KorvelPlainField {
                id: titleField
                objectName: "titleField"
                width: parent.width
                placeholderText: qsTr("Untitled note")
                font.pixelSize: 29
                font.weight: Font.Medium
                font.letterSpacing: -0.8
                Accessible.name: qsTr("Note title")
                text: selection.title
                onTextEdited: selection.setTitle(text)
            }

            Rectangle { width: parent.width; height: 1; color: Tokens.headerSeparator }

            Item {
                width: parent.width
                height: 310
                Text {
                    topPadding: 8
                    leftPadding: 5
                    text: qsTr("Let it out.")
                    font.pixelSize: 14
                    color: Tokens.dockSecondary
                    visible: selection.body.length === 0
                }
                T.TextArea {
                    id: bodyEditor
                    objectName: "bodyEditor"
                    anchors.fill: parent
                    topPadding: 8
                    leftPadding: 5
                    rightPadding: 5
                    background: null
                    textFormat: TextEdit.PlainText
                    wrapMode: TextEdit.Wrap
                    selectByMouse: true
                    font.pixelSize: 14
                    color: Tokens.dockText
                    selectionColor: Tokens.withOpacity(root.accent, Tokens.bodySelectionAlpha)
                    Accessible.name: qsTr("Note body")
                    text: selection.body
                    onTextChanged: selection.setBody(text)
                    FocusRing { radius: 8 }
                }
                NoteBodyLineSpacing {
                    document: bodyEditor.textDocument
                    spacing: 5
                }
            }
        }
    }
}
