import QtQuick
import Korvel.Settings

// Stands in for the guide's pages: the page title, Back and Continue (Finish on the last
// page) and Skip, over the settings backdrop.
Item {
    id: root
    // KorvelOnboardingGuide: `state` and the actions connectCalendar(), finish(), skip().
    required property QtObject guide
    readonly property QtObject guideState: guide ? guide.state : null
    readonly property bool isLastStep: guideState !== null && guideState.step === 3

    KorvelSettingsBackdrop {
        anchors.fill: parent
    }

    component GuideButton: Rectangle {
        id: button
        property alias text: label.text
        property bool prominent: false
        signal clicked()
        implicitWidth: label.implicitWidth + 32
        implicitHeight: 32
        radius: 8
        color: prominent ? KorvelSettingsTheme.accent : KorvelSettingsTheme.opaqueSurface
        border.color: KorvelSettingsTheme.border
        Text {
            id: label
            anchors.centerIn: parent
            color: button.prominent ? "black" : Qt.rgba(0.96, 0.96, 0.96, 1)
            font.pixelSize: 13
            font.weight: Font.Medium
        }
        MouseArea {
            anchors.fill: parent
            onClicked: button.clicked()
        }
    }

    Column {
        anchors.centerIn: parent
        spacing: 12
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Welcome to Korvel")
            color: Qt.rgba(0.96, 0.96, 0.96, 1)
            font.pixelSize: 28
            font.weight: Font.DemiBold
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.guideState ? root.guideState.stepTitle : ""
            color: Qt.rgba(0.54, 0.55, 0.57, 1)
            font.pixelSize: 15
        }
    }

    Row {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 24
        spacing: 10
        GuideButton {
            text: qsTr("Skip")
            visible: !root.isLastStep
            onClicked: root.guide.skip()
        }
        GuideButton {
            text: qsTr("Back")
            visible: root.guideState !== null && root.guideState.step > 0
            onClicked: root.guideState.move(-1)
        }
        GuideButton {
            prominent: true
            text: root.isLastStep ? qsTr("Finish") : qsTr("Continue")
            onClicked: root.isLastStep ? root.guide.finish() : root.guideState.move(1)
        }
    }
}
