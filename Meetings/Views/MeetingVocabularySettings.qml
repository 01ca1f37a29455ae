import QtQuick
import Korvel.Rendering.Design
import Korvel.Meetings.Views

// The learned spellings on the meeting settings page: how many there are, the list newest
// first when shown, and Forget on each. `settings` is the page's MeetingSettingsModel, which
// follows the stored vocabulary while the page exists.
Column {
    id: root
    property QtObject settings
    readonly property color accent: Korvlet.accent

    spacing: 0

    Item {
        width: root.width
        height: 44
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.settings.vocabularyTitle
            font.pixelSize: 12
            color: Tokens.dockText
        }
        KorvelButton {
            focusPolicy: Qt.TabFocus
            objectName: "vocabularyToggle"
            visible: root.settings.vocabularyCount > 0
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            Accessible.name: root.settings.vocabularyToggleTitle
            onClicked: root.settings.toggleVocabulary()
            contentItem: Text {
                objectName: "vocabularyToggleTitle"
                text: root.settings.vocabularyToggleTitle
                font.pixelSize: 12
                color: root.accent
            }
        }
        Text {
            objectName: "vocabularyEmpty"
            visible: root.settings.vocabularyCount === 0
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: root.settings.vocabularyEmptyText
            font.pixelSize: 12
            color: Tokens.dockSecondary
        }
    }
    Text {
        width: root.width
        bottomPadding: 14
        text: root.settings.vocabularyDescription
        wrapMode: Text.Wrap
        lineHeightMode: Text.FixedHeight
        lineHeight: Math.ceil(fontInfo.pixelSize * 1.2) + 3
        font.pixelSize: 11
        color: Tokens.dockSecondary
    }

    // The list opens and closes with the settle spring, or linearly when motion is reduced.
    Item {
        id: reveal
        objectName: "vocabularyList"
        width: root.width
        clip: true
        visible: height > 0
        MotionValue { id: shown; target: root.settings.vocabularyExpanded ? 1 : 0 }
        height: Math.max(0, list.implicitHeight * shown.value)
        Column {
            id: list
            width: parent.width
            spacing: 6
            bottomPadding: 14
            Repeater {
                model: root.settings.vocabularyRows
                delegate: Item {
                    id: vocabularyRow
                    required property string heard
                    required property string term
                    required property string forgetLabel
                    required property int index
                    objectName: "vocabularyRow"
                    width: list.width
                    height: Math.max(line.implicitHeight, forget.height)
                    Row {
                        id: line
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - forget.width - 8
                        spacing: 8
                        Text {
                            id: heardText
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.min(implicitWidth, (line.width - 17) / 2)
                            text: vocabularyRow.heard
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.pixelSize: 12
                            color: Tokens.dockSecondary
                            Rectangle {
                                width: parent.width
                                height: 1
                                anchors.verticalCenter: parent.verticalCenter
                                color: Tokens.withOpacity(Tokens.dockSecondary, Tokens.strikeLineAlpha)
                            }
                        }
                        SymbolIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 9; height: 9; pointSize: 9
                            name: "arrow.right"
                            color: Tokens.dockSecondary
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.min(implicitWidth, line.width - heardText.width - 17 - 16)
                            text: vocabularyRow.term
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.pixelSize: 12
                            color: Tokens.dockText
                        }
                    }
                    KorvelButton {
                        focusPolicy: Qt.TabFocus
                        id: forget
                        objectName: "forgetButton"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        Accessible.name: vocabularyRow.forgetLabel
                        onClicked: root.settings.forget(index)
                        contentItem: Item {
                            implicitWidth: 18; implicitHeight: 18
                            SymbolIcon {
                                anchors.centerIn: parent
                                width: 9; height: 9; pointSize: 9
                                name: "xmark"
                                color: Tokens.dockSecondary
                            }
                        }
                    }
                }
            }
        }
    }
}
