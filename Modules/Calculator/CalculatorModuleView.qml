import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Korvel.Rendering.Design
import Korvel.Modules.Calculator

// The calculator module's content: a toolbar, then either the calculator (expression field,
// result, error line and keypad) or the history of calculations. Keyboard input goes through
// the expression field only, which has it whenever the calculator shows; Return evaluates.
Item {
    id: root
    property CalculatorStoreModel store
    property color accent: Korvlet.accent
    property bool showsHistory: false
    readonly property alias expressionField: field

    // 0 while the calculator shows, 1 while the history shows; the two cross-fade.
    readonly property real historyProgress: Tokens.reducesMotion ? easedProgress : springProgress
    property real springProgress: showsHistory ? 1 : 0
    Behavior on springProgress {
        enabled: !Tokens.reducesMotion
        SpringAnimation { spring: Calculator.toggleSpring; damping: Calculator.toggleDamping; epsilon: 0.002 }
    }
    property real easedProgress: showsHistory ? 1 : 0
    Behavior on easedProgress {
        enabled: Tokens.reducesMotion
        NumberAnimation {
            duration: Calculator.reducedToggleMilliseconds
            easing.type: Easing.BezierSpline
            easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] // ease-out
        }
    }

    function toggleHistory() {
        showsHistory = !showsHistory
        if (showsHistory)
            field.focus = false
        else
            field.forceActiveFocus()
    }

    // The panel's keys go to the expression field while the calculator shows.
    function focusKeyboardField() {
        if (!showsHistory)
            field.forceActiveFocus()
    }

    function chooseHistoryEntry(index) {
        store.chooseHistoryEntry(index)
        showsHistory = false
        field.forceActiveFocus()
    }

    implicitWidth: 384
    implicitHeight: stack.implicitHeight + stack.anchors.topMargin + stack.anchors.bottomMargin
    Component.onCompleted: field.forceActiveFocus()

    component ToolbarButton: KorvelButton {
        id: toolbarButton
        property string symbol
        property real symbolSize: 13
        property string label
        property string hint: label
        property real frameWidth: 28
        Accessible.name: label
        ToolTip.text: hint
        ToolTip.visible: hovered && hint.length > 0
        ToolTip.delay: Tokens.helpDelayMilliseconds
        contentItem: Item {
            implicitWidth: toolbarButton.frameWidth
            implicitHeight: 28
            SymbolIcon {
                anchors.centerIn: parent
                name: toolbarButton.symbol
                pointSize: toolbarButton.symbolSize
                color: Tokens.dockSecondary
            }
        }
    }

    component KeyButton: KorvelButton {
        id: keyButton
        required property string modelData
        readonly property int face: Calculator.face(modelData)
        Layout.fillWidth: true
        Layout.preferredWidth: 1 // equal shares of the row
        Accessible.name: Calculator.keyLabel(modelData)
        onClicked: root.store.enter(modelData)
        contentItem: Item {
            implicitHeight: 48
            Rectangle {
                anchors.fill: parent
                radius: 11
                color: keyButton.face === Calculator.EqualsFace ? Tokens.withOpacity(root.accent, Tokens.equalsKeyAlpha)
                     : keyButton.face === Calculator.OperatorFace ? Tokens.withOpacity(root.accent, Tokens.operatorKeyAlpha)
                     : Tokens.chipFill
            }
            Text {
                anchors.centerIn: parent
                text: keyButton.modelData
                font.pixelSize: keyButton.face === Calculator.ClearFace ? 13 : 21
                color: keyButton.face === Calculator.EqualsFace ? Calculator.equalsTextColor(root.accent)
                     : keyButton.face === Calculator.OperatorFace ? root.accent
                     : Tokens.dockText
            }
        }
    }

    ColumnLayout {
        id: stack
        anchors.fill: parent
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        anchors.topMargin: 4
        anchors.bottomMargin: 24
        spacing: 12

        RowLayout {
            id: toolbar
            Layout.fillWidth: true
            spacing: 4

            ToolbarButton {
                id: historyToggle
                objectName: "historyToggle"
                symbol: root.showsHistory ? "chevron.left" : "clock.arrow.circlepath"
                label: Calculator.historyToggleLabel(root.showsHistory)
                hint: Calculator.historyToggleHint(root.showsHistory)
                onClicked: root.toggleHistory()
            }
            Text {
                visible: root.showsHistory
                text: Calculator.historyTitle
                font.pixelSize: 12
                font.weight: Font.Medium
                color: Tokens.dockSecondary
            }
            Item { Layout.fillWidth: true }
            ToolbarButton {
                visible: !root.showsHistory
                frameWidth: 32
                symbol: "delete.left"
                label: Calculator.deleteLabel
                onClicked: root.store.enter("⌫")
            }
            ToolbarButton {
                visible: !root.showsHistory
                symbol: "doc.on.doc"
                symbolSize: 12
                label: Calculator.copyLabel
                onClicked: root.store.copyResult()
            }
        }

        Item {
            id: content
            Layout.fillWidth: true
            implicitHeight: root.showsHistory ? history.implicitHeight : calculator.implicitHeight

            ColumnLayout {
                id: calculator
                width: parent.width
                spacing: 16
                opacity: 1 - root.historyProgress
                visible: opacity > 0
                enabled: !root.showsHistory

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 5

                    // The field clips its text, so its focus ring lies beside it.
                    Item {
                        Layout.fillWidth: true
                        Layout.preferredHeight: 26
                        TextInput {
                            id: field
                            objectName: "expressionField"
                            anchors.fill: parent
                            verticalAlignment: TextInput.AlignVCenter
                            horizontalAlignment: TextInput.AlignRight
                            clip: true
                            font.pixelSize: 17
                            color: Tokens.dockSecondary
                            selectionColor: Tokens.withOpacity(root.accent, Tokens.textSelectionAlpha)
                            selectByMouse: true
                            activeFocusOnTab: true
                            text: root.store ? root.store.expression : ""
                            Accessible.role: Accessible.EditableText
                            Accessible.name: Calculator.fieldLabel
                            ToolTip.text: Calculator.fieldHint
                            ToolTip.visible: fieldHover.hovered
                            ToolTip.delay: Tokens.helpDelayMilliseconds
                            onTextEdited: root.store.edit(text)
                            onAccepted: root.store.calculate()
                            HoverHandler { id: fieldHover }
                        }
                        FocusRing { radius: 8; shown: field.activeFocus }
                    }

                    TextInput {
                        id: result
                        objectName: "result"
                        readonly property real naturalSize: 44
                        Layout.fillWidth: true
                        Layout.minimumHeight: 53
                        horizontalAlignment: TextInput.AlignRight
                        verticalAlignment: TextInput.AlignVCenter
                        readOnly: true
                        selectByMouse: true
                        activeFocusOnPress: false
                        clip: true
                        text: root.store ? root.store.result : "0"
                        color: Tokens.dockText
                        selectionColor: Tokens.withOpacity(root.accent, Tokens.textSelectionAlpha)
                        font.weight: Font.Light
                        font.letterSpacing: -1.2
                        // Shrinks to fit the width, to 35 % of its size at the least.
                        font.pixelSize: Math.max(naturalSize * 0.35,
                            Math.min(naturalSize, naturalSize * width / Math.max(1, resultMetrics.advanceWidth)))
                        Accessible.name: Calculator.resultLabel(text)
                        TextMetrics {
                            id: resultMetrics
                            text: result.text
                            font.pixelSize: result.naturalSize
                            font.weight: Font.Light
                            font.letterSpacing: -1.2
                        }
                    }

                    Text {
                        objectName: "errorLine"
                        Layout.fillWidth: true
                        Layout.minimumHeight: 12
                        horizontalAlignment: Text.AlignRight
                        text: root.store ? root.store.error : ""
                        font.pixelSize: 10
                        color: Tokens.dockCoral
                        Accessible.ignored: text.length === 0
                    }
                }

                ColumnLayout {
                    objectName: "keypad"
                    Layout.fillWidth: true
                    spacing: 8
                    Repeater {
                        model: Calculator.keys.length / Calculator.keysPerRow
                        RowLayout {
                            id: keyRow
                            required property int index
                            Layout.fillWidth: true
                            spacing: 8
                            Repeater {
                                model: Calculator.keys.slice(keyRow.index * Calculator.keysPerRow,
                                                             (keyRow.index + 1) * Calculator.keysPerRow)
                                KeyButton {}
                            }
                        }
                    }
                }
            }

            Column {
                id: history
                objectName: "history"
                width: parent.width
                opacity: root.historyProgress
                visible: opacity > 0
                enabled: root.showsHistory

                Text {
                    visible: !root.store || root.store.history.count === 0
                    width: parent.width
                    topPadding: 28
                    bottomPadding: 28
                    text: Calculator.emptyHistory
                    font.pixelSize: 13
                    color: Tokens.dockSecondary
                }
                Repeater {
                    model: root.store ? root.store.history : null
                    KorvelButton {
                        id: entry
                        required property string expression
                        required property string value
                        required property int index
                        width: history.width
                        Accessible.name: Calculator.historyEntryLabel(expression, value)
                        onClicked: root.chooseHistoryEntry(index)
                        contentItem: Column {
                            spacing: 7
                            topPadding: 17
                            bottomPadding: 17
                            Text {
                                width: entry.width
                                horizontalAlignment: Text.AlignRight
                                text: entry.expression
                                font.pixelSize: 12
                                color: Tokens.dockSecondary
                                wrapMode: Text.WrapAnywhere
                                maximumLineCount: 2
                                elide: Text.ElideRight
                            }
                            Text {
                                width: entry.width
                                height: 30
                                horizontalAlignment: Text.AlignRight
                                verticalAlignment: Text.AlignVCenter
                                text: entry.value
                                font.pixelSize: 25
                                color: Tokens.dockText
                                fontSizeMode: Text.HorizontalFit
                                minimumPixelSize: 25 * 0.5
                            }
                        }
                        Rectangle {
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.bottom: parent.bottom
                            height: 1
                            color: Tokens.separator
                        }
                    }
                }
            }
        }
    }
}
