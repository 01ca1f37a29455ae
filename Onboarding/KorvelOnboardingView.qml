import QtQuick
import QtQuick.Controls
import Korvel.Rendering.Design
import Korvel.Onboarding

// The welcome guide: the header (mark, step indicator, Skip), the page of the current step,
// and the footer (Back, Continue or Finish). Pages change through the stack: a fade with a
// 28 pt slide in the direction of the move, or a plain fade under reduced motion. Keys are
// the window's: Return and Enter press the primary button, Ctrl+[ goes back, Escape skips.
Item {
    id: root
    // KorvelOnboardingGuide: the state, the actions, the tool cards and the page texts.
    required property QtObject guide
    readonly property QtObject guideState: guide ? guide.state : null
    readonly property int step: guideState ? guideState.step : 0
    readonly property int lastStep: guide ? guide.stepCount - 1 : 3
    readonly property bool reducesMotion: Tokens.reducesMotion
    implicitWidth: 640
    implicitHeight: 540

    KorvelSettingsBackdrop {
        anchors.fill: parent
    }

    component GuideText: Text {
        textFormat: Text.PlainText
        color: Tokens.dockText
        font.pixelSize: 12
    }

    Item {
        id: header
        x: 32
        y: 22
        width: parent.width - 64
        height: 26

        KorvelSettingsMark {
            id: mark
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 22
            color: KorvelSettingsTheme.accent
            Accessible.ignored: true
        }
        Row {
            id: indicator
            objectName: "stepIndicator"
            anchors.left: mark.right
            anchors.leftMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            spacing: 5
            Accessible.role: Accessible.StaticText
            Accessible.name: root.guide ? root.guide.stepLabel : ""
            Repeater {
                model: root.lastStep + 1
                delegate: Rectangle {
                    required property int index
                    objectName: "stepCapsule"
                    anchors.verticalCenter: parent.verticalCenter
                    width: index === root.step ? 20 : 6
                    height: 6
                    radius: 3
                    color: index === root.step ? KorvelSettingsTheme.accent
                         : index < root.step ? Tokens.withOpacity(KorvelSettingsTheme.accent, Tokens.doneStepAlpha)
                         : Tokens.pendingStep
                    Accessible.ignored: true
                    Behavior on width { enabled: !root.reducesMotion; KorvelSettingsSpring { spring: "control" } }
                    Behavior on color {
                        enabled: !root.reducesMotion
                        ColorAnimation { duration: KorvelSettingsMotion.controlMilliseconds; easing: KorvelSettingsMotion.control }
                    }
                }
            }
        }
        KorvelSettingsPressStyle {
            id: skip
            objectName: "skipButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: root.step !== root.lastStep
            text: qsTr("Skip")
            Accessible.name: qsTr("Skip the welcome guide")
            ToolTip.text: qsTr("Close the welcome guide. Reopen it from the Korvel menu.")
            ToolTip.visible: hovered
            ToolTip.delay: Tokens.helpDelayMilliseconds
            contentItem: Item {
                implicitWidth: skipLabel.implicitWidth + 20
                implicitHeight: 26
                GuideText {
                    id: skipLabel
                    anchors.centerIn: parent
                    text: skip.text
                    color: Tokens.dockSecondary
                    font.pixelSize: 11
                    font.weight: Font.Medium
                }
            }
            onClicked: root.guide.skip()
        }
    }

    StackView {
        id: pages
        objectName: "pages"
        x: 32
        y: header.y + header.height + 26
        width: parent.width - 64
        height: footer.y - y
        clip: true

        readonly property var pageComponents: [welcomePage, toolsPage, meetingsPage, startPage]
        property int shownStep: -1
        function showStep() {
            if (!root.guide || shownStep === root.step)
                return
            const first = shownStep < 0
            shownStep = root.step
            const page = pageComponents[root.step]
            if (first)
                pages.push(page, {}, StackView.Immediate)
            else
                pages.replace(page)
        }
        Component.onCompleted: showStep()
        Connections {
            target: root
            function onStepChanged() { pages.showStep() }
        }

        // The slide follows the direction of the move, read when the move starts; under
        // reduced motion pages only fade, over an ease-out of 0.14 s.
        readonly property real slide: root.guideState ? 28 * root.guideState.direction : 0
        property Transition slideEnter: Transition {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: KorvelSettingsMotion.selectionMilliseconds; easing: KorvelSettingsMotion.selection }
            NumberAnimation { property: "x"; from: pages.slide; to: 0; duration: KorvelSettingsMotion.selectionMilliseconds; easing: KorvelSettingsMotion.selection }
        }
        property Transition slideExit: Transition {
            NumberAnimation { property: "opacity"; from: 1; to: 0; duration: KorvelSettingsMotion.selectionMilliseconds; easing: KorvelSettingsMotion.selection }
            NumberAnimation { property: "x"; from: 0; to: -pages.slide; duration: KorvelSettingsMotion.selectionMilliseconds; easing: KorvelSettingsMotion.selection }
        }
        property Transition fadeEnter: Transition {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 140; easing.type: Easing.OutCubic }
        }
        property Transition fadeExit: Transition {
            NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 140; easing.type: Easing.OutCubic }
        }
        replaceEnter: root.reducesMotion ? fadeEnter : slideEnter
        replaceExit: root.reducesMotion ? fadeExit : slideExit
    }

    Component {
        id: welcomePage
        KorvelOnboardingWelcomePage {
            guide: root.guide
            Accessible.role: Accessible.Pane
            Accessible.name: root.guideState ? root.guideState.stepTitle : ""
        }
    }
    Component {
        id: toolsPage
        KorvelOnboardingToolsPage {
            guide: root.guide
            Accessible.role: Accessible.Pane
            Accessible.name: root.guideState ? root.guideState.stepTitle : ""
        }
    }
    Component {
        id: meetingsPage
        KorvelOnboardingMeetingsPage {
            guide: root.guide
            Accessible.role: Accessible.Pane
            Accessible.name: root.guideState ? root.guideState.stepTitle : ""
        }
    }
    Component {
        id: startPage
        KorvelOnboardingStartPage {
            guide: root.guide
            Accessible.role: Accessible.Pane
            Accessible.name: root.guideState ? root.guideState.stepTitle : ""
        }
    }

    Item {
        id: footer
        x: 32
        y: parent.height - 24 - height
        width: parent.width - 64
        height: 40

        KorvelSettingsPressStyle {
            id: back
            objectName: "backButton"
            x: -12
            anchors.verticalCenter: parent.verticalCenter
            visible: root.step !== 0
            text: qsTr("Back")
            Accessible.name: text
            contentItem: Item {
                implicitWidth: backRow.implicitWidth + 24
                implicitHeight: 36
                Row {
                    id: backRow
                    anchors.centerIn: parent
                    spacing: 6
                    SymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 9; height: 9
                        name: "chevron.left"
                        pointSize: 9
                        color: Tokens.dockSecondary
                    }
                    GuideText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: back.text
                        color: Tokens.dockSecondary
                        font.weight: Font.Medium
                    }
                }
            }
            onClicked: root.guide.back()
        }
        KorvelSettingsPressStyle {
            id: primary
            objectName: "primaryButton"
            readonly property bool finishes: root.step === root.lastStep
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: finishes ? qsTr("Finish") : qsTr("Continue")
            Accessible.name: text
            Accessible.description: finishes ? qsTr("Close the guide and keep Korvel open on this display")
                                             : qsTr("Go to the next step")
            background: Rectangle {
                radius: height / 2
                color: KorvelSettingsTheme.accent
            }
            contentItem: Item {
                implicitWidth: primaryRow.implicitWidth + 40
                implicitHeight: 38
                Row {
                    id: primaryRow
                    anchors.centerIn: parent
                    spacing: 9
                    GuideText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: primary.text
                        color: Tokens.contrastingText(KorvelSettingsTheme.accent)
                        font.weight: Font.DemiBold
                    }
                    SymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 10; height: 10
                        name: primary.finishes ? "checkmark" : "arrow.right"
                        pointSize: 10
                        color: Tokens.contrastingText(KorvelSettingsTheme.accent)
                    }
                }
            }
            onClicked: root.guide.primary()
        }
    }
}
