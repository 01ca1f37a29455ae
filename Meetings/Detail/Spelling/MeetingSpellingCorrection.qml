import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Korvel.Rendering.Design
import Korvel.Meetings.Detail.Spelling

// The form that corrects a misheard word or name: "Transcribed as" with the transcript's words
// to choose from, "Should be", whether future meetings learn the spelling. It only collects
// and checks; the host saves the pair and closes the form. Return saves, Escape cancels.
FocusScope {
    id: root
    // Words offered for "Transcribed as"; none hides the chooser.
    property var suggestions: []
    // Where "Use this spelling in future meetings" persists.
    property QtObject defaults
    readonly property alias form: form
    signal saved(string heard, string term, bool remember)
    signal cancelled()

    implicitWidth: 300
    implicitHeight: content.implicitHeight + 32
    focus: true
    Keys.onEscapePressed: root.cancelled()

    MeetingSpellingCorrectionForm {
        id: form
        defaults: root.defaults
        onSaved: (heard, term, remember) => root.saved(heard, term, remember)
    }

    Column {
        id: content
        x: 16; y: 16
        width: root.width - 32
        spacing: 12

        Text {
            text: qsTr("Correct a spelling")
            font.pixelSize: 13; font.weight: Font.DemiBold
            color: Tokens.dockText
        }
        Column {
            width: parent.width
            spacing: 4
            Text {
                text: qsTr("Transcribed as")
                font.pixelSize: 11; font.weight: Font.Medium
                color: Tokens.dockSecondary
            }
            Row {
                width: parent.width
                spacing: 6
                KorvelTextField {
                    id: heardField
                    objectName: "heardField"
                    width: parent.width - (chooser.visible ? chooser.width + parent.spacing : 0)
                    focus: true
                    placeholderText: qsTr("Word or name")
                    text: form.heard
                    onTextEdited: form.heard = text
                    onAccepted: form.save()
                }
                KorvelButton {
                    id: chooser
                    objectName: "wordChooser"
                    visible: root.suggestions.length > 0
                    anchors.verticalCenter: heardField.verticalCenter
                    Accessible.name: qsTr("Choose a word from the transcript")
                    onClicked: wordMenu.popup(chooser, 0, chooser.height)
                    contentItem: Item {
                        implicitWidth: 20; implicitHeight: 24
                        SymbolIcon {
                            anchors.centerIn: parent
                            width: 9; height: 9; pointSize: 9
                            name: "chevron.down"
                            color: Tokens.dockSecondary
                        }
                    }
                    KorvelMenu {
                        id: wordMenu
                        Instantiator {
                            model: root.suggestions
                            delegate: KorvelMenuItem {
                                objectName: "suggestedWord"
                                required property string modelData
                                text: modelData
                                onTriggered: form.choose(modelData)
                            }
                            onObjectAdded: (index, object) => wordMenu.insertItem(index, object)
                            onObjectRemoved: (index, object) => wordMenu.removeItem(object)
                        }
                    }
                }
            }
        }
        Column {
            width: parent.width
            spacing: 4
            Text {
                text: qsTr("Should be")
                font.pixelSize: 11; font.weight: Font.Medium
                color: Tokens.dockSecondary
            }
            KorvelTextField {
                objectName: "termField"
                width: parent.width
                placeholderText: qsTr("Correct spelling")
                text: form.term
                onTextEdited: form.term = text
                onAccepted: form.save()
            }
        }
        T.CheckBox {
            id: rememberBox
            objectName: "rememberBox"
            text: qsTr("Use this spelling in future meetings")
            font.pixelSize: 11
            spacing: 7
            implicitWidth: indicator.width + spacing + boxLabel.implicitWidth
            implicitHeight: 18
            checked: form.remember
            onToggled: form.remember = checked
            indicator: Rectangle {
                width: 14; height: 14
                y: (rememberBox.height - height) / 2
                radius: 4
                color: rememberBox.checked ? Korvlet.accent : "transparent"
                border.width: rememberBox.checked ? 0 : 1
                border.color: Tokens.dockSecondary
                SymbolIcon {
                    anchors.centerIn: parent
                    visible: rememberBox.checked
                    name: "checkmark"
                    pointSize: 8
                    color: Tokens.contrastingText(Korvlet.accent)
                }
            }
            contentItem: Text {
                id: boxLabel
                leftPadding: rememberBox.indicator.width + rememberBox.spacing
                verticalAlignment: Text.AlignVCenter
                text: rememberBox.text
                font: rememberBox.font
                color: Tokens.dockText
            }
        }
        Text {
            width: parent.width
            wrapMode: Text.Wrap
            text: qsTr("Fixes this meeting’s transcript and notes.")
            font.pixelSize: 11
            color: Tokens.dockSecondary
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            KorvelFormButton {
                objectName: "cancelSpellingButton"
                title: qsTr("Cancel")
                onClicked: root.cancelled()
            }
            KorvelFormButton {
                objectName: "correctSpellingButton"
                title: qsTr("Correct")
                prominent: true
                enabled: form.isValid
                onClicked: form.save()
            }
        }
    }
}
