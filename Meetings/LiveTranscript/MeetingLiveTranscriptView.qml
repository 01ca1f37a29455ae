import QtQuick
import QtQuick.Controls.Basic as Basic
import Korvel.Rendering.Design
import Korvel.Meetings.LiveTranscript

// The live transcript while a meeting records: a header, then the newest speaker turns in a
// short scroll area that follows the bottom, or the status message while there are none.
// Draws nothing while the live transcript is off. Texts and rules come from the presenter.
Item {
    id: root
    // The meeting store's live transcript feed.
    property QtObject feed
    readonly property color accent: Korvlet.accent
    readonly property alias presenter: presenter

    visible: presenter.shown
    implicitWidth: 320
    implicitHeight: presenter.shown ? column.implicitHeight : 0

    MeetingLiveTranscriptPresenter { id: presenter; feed: root.feed }

    // Scrolls to the newest turn while following; jumps unless animated, motion is allowed and
    // the view is in a window (an animation out of sight would keep the windows drawing).
    function follow(animated) {
        if (!presenter.isFollowing || !presenter.hasTurns)
            return
        // The area's height for this content, which the layout may not have applied yet.
        const bottom = Math.max(0, flick.contentHeight - presenter.areaHeight(flick.contentHeight))
        followAnimation.stop()
        if (animated && !Tokens.reducesMotion && root.Window.window) {
            followAnimation.to = bottom
            followAnimation.start()
        } else {
            flick.contentY = bottom
        }
    }
    function reportGeometry() {
        if (!followAnimation.running)
            presenter.scrolled(flick.contentY + flick.height, flick.contentHeight)
    }
    onVisibleChanged: if (visible) { presenter.followAgain(); follow(false) }
    Component.onCompleted: { presenter.followAgain(); follow(false) }
    Connections {
        target: presenter
        function onLastTurnKeyChanged() { root.follow(true) }
    }

    Column {
        id: column
        width: root.width
        spacing: 9

        Row {
            id: header
            objectName: "liveTranscriptHeader"
            width: parent.width
            spacing: 6
            Basic.ToolTip.text: presenter.help
            Basic.ToolTip.visible: headerHover.hovered
            Basic.ToolTip.delay: Tokens.helpDelayMilliseconds
            HoverHandler { id: headerHover }

            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: 12; height: 12
                name: "captions.bubble"; pointSize: 9; color: Tokens.dockSecondary
            }
            Text {
                id: title
                anchors.verticalCenter: parent.verticalCenter
                text: presenter.title
                font.pixelSize: 9
                font.weight: Font.DemiBold
                font.letterSpacing: 1.3
                color: Tokens.dockSecondary
            }
            Item {
                width: Math.max(8, header.width - x - header.spacing - headerStatus.implicitWidth)
                height: 1
            }
            Text {
                id: headerStatus
                objectName: "liveTranscriptHeaderStatus"
                anchors.verticalCenter: parent.verticalCenter
                text: presenter.headerStatus
                font.pixelSize: 10
                color: Tokens.dockSecondary
            }
        }

        Text {
            objectName: "liveTranscriptMessage"
            visible: !presenter.hasTurns
            width: parent.width
            text: presenter.message
            font.pixelSize: 12
            color: Tokens.dockSecondary
            wrapMode: Text.Wrap
        }

        Item {
            id: area
            objectName: "liveTranscriptArea"
            visible: presenter.hasTurns
            width: parent.width
            height: presenter.areaHeight(turns.height)
            readonly property real fade: presenter.fadeHeight(turns.height, Tokens.reducesTransparency)

            Flickable {
                id: flick
                objectName: "liveTranscriptScroll"
                anchors.fill: parent
                contentWidth: width
                contentHeight: turns.height
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                // The software renderer draws no shader effects: it shows the area without the fade.
                layer.enabled: area.fade > 0 && GraphicsInfo.api !== GraphicsInfo.Software
                layer.smooth: true
                layer.effect: LayerMask {
                    maskSource: Column {
                        width: flick.width; height: flick.height
                        Rectangle {
                            width: parent.width; height: area.fade
                            gradient: Gradient {
                                GradientStop { position: 0; color: "transparent" }
                                GradientStop { position: 1; color: Tokens.maskOpaque }
                            }
                        }
                        Rectangle { width: parent.width; height: parent.height - area.fade; color: Tokens.maskOpaque }
                    }
                }
                Basic.ScrollBar.vertical: Basic.ScrollBar { policy: Basic.ScrollBar.AsNeeded }

                onContentYChanged: root.reportGeometry()
                onHeightChanged: root.reportGeometry()
                onContentHeightChanged: { root.reportGeometry(); root.follow(true) }

                NumberAnimation {
                    id: followAnimation
                    objectName: "liveTranscriptFollowAnimation"
                    target: flick; property: "contentY"
                    duration: 180; easing.type: Easing.OutCubic
                    onRunningChanged: if (!running) root.reportGeometry()
                }

                Column {
                    id: turns
                    width: flick.width
                    spacing: 7
                    Repeater {
                        model: presenter.turns
                        Row {
                            id: row
                            objectName: "liveTranscriptTurn"
                            required property string turnId
                            required property string speaker
                            required property bool isYou
                            required property string text
                            required property string volatileText
                            width: turns.width
                            spacing: 8
                            Accessible.role: Accessible.StaticText
                            Accessible.name: speaker + ", " + (text.length > 0 && volatileText.length > 0
                                                               ? text + " " + volatileText : text + volatileText)
                            Text {
                                width: 40
                                y: words.baselineOffset - baselineOffset
                                text: row.speaker
                                font.pixelSize: 10
                                font.weight: Font.DemiBold
                                color: row.isYou ? root.accent : Tokens.dockSecondary
                                elide: Text.ElideRight
                            }
                            TextEdit {
                                id: words
                                width: row.width - 48
                                readOnly: true
                                selectByMouse: true
                                textFormat: TextEdit.RichText
                                wrapMode: TextEdit.Wrap
                                font.pixelSize: 12
                                color: Tokens.dockText
                                selectionColor: Tokens.withOpacity(root.accent, Tokens.textSelectionAlpha)
                                text: presenter.wordsMarkup(row.text, row.volatileText, Tokens.dockSecondary)
                            }
                        }
                    }
                }
            }

            KorvelButton {
                id: latest
                objectName: "liveTranscriptLatest"
                visible: !presenter.isFollowing
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                Accessible.name: presenter.latestAccessibleName
                contentItem: Item {
                    implicitWidth: latestLabel.implicitWidth + 16
                    implicitHeight: latestLabel.implicitHeight + 8
                    Rectangle {
                        anchors.fill: parent
                        radius: height / 2
                        color: Tokens.dockSurface
                        border.width: 1
                        border.color: Tokens.withOpacity(root.accent, Tokens.latestPillBorderAlpha)
                    }
                    Row {
                        id: latestLabel
                        anchors.centerIn: parent
                        spacing: 4
                        SymbolIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 10; height: 10
                            name: "arrow.down"; pointSize: 10; color: root.accent
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: presenter.latestLabel
                            font.pixelSize: 10
                            font.weight: Font.Medium
                            color: root.accent
                        }
                    }
                }
                onClicked: {
                    presenter.followAgain()
                    root.follow(true)
                }
            }
        }
    }
}
