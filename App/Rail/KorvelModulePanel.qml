import QtQuick
import QtQuick.Templates as T
import Korvel.Rendering.Design
import Korvel.Rendering.Media
import Korvel.App.Rail

// One module's panel: a header with the title and the way back to the rail, the module's
// content scrolling above its optional accessory, over the live spectrum for the media
// module and nothing for the others, clipped to a card of radius 27. The content's scroll
// requests (see ModuleScrollRequests) move the scroll view, and so does the keys' move to an
// item of the content out of sight. Whenever the panel opens, the content's
// focusKeyboardField(), where it has one, focuses the field its keys go to.
Item {
    id: root
    objectName: "modulePanel"
    required property QtObject view
    required property var module
    readonly property string moduleID: module.id ?? ""
    readonly property string contentUrl: view.contentUrl(moduleID)
    readonly property bool hasContent: content.status === Loader.Ready
    readonly property alias scrollY: scroll.contentY
    Korvlet.accent: module.accent

    // The content and the accessory are made when the panel first shows, not at start: a
    // panel the user never opens costs neither memory nor start-up time.
    property bool hasShown: false
    // The meeting views of the capture and agenda panels (MeetingPanelViews.qml), made by
    // address when such a panel first shows: a type named here would compile them, and all
    // they use, while Korvel starts.
    property QtObject panelMeetingViews: null
    function meetingViews() {
        if (!panelMeetingViews)
            panelMeetingViews = Qt.createComponent(Qt.resolvedUrl("MeetingPanelViews.qml")).createObject(root, { view: root.view })
        return panelMeetingViews
    }
    onVisibleChanged: if (visible) hasShown = true
    Component.onCompleted: if (visible) hasShown = true
    onHasShownChanged: {
        content.load()
        accessory.load()
    }
    onEnabledChanged: if (enabled) focusKeyboardField()
    function focusKeyboardField() {
        if (content.item && typeof content.item.focusKeyboardField === "function")
            content.item.focusKeyboardField()
    }

    // The card's rounded shape; scrolled content fades out over the top of the scroll view
    // instead of being cut off right under the title. The software scene graph draws no
    // masks: there the card clips square and the content is cut off.
    readonly property real topFade: Math.max(0, Math.min(16, scroll.contentY))
    layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
    layer.smooth: true
    clip: !layer.enabled
    layer.effect: LayerMask {
        maskSource: Item {
            width: root.width
            height: root.height
            visible: false
            Item {
                width: parent.width
                height: scroll.y
                clip: true
                Rectangle { width: root.width; height: root.height; radius: 27 }
            }
            Rectangle {
                y: scroll.y
                width: parent.width
                height: root.topFade
                gradient: Gradient {
                    GradientStop { position: 0; color: "transparent" }
                    GradientStop { position: 1; color: Tokens.maskOpaque }
                }
            }
            Item {
                y: scroll.y + root.topFade
                width: parent.width
                height: root.height - y
                clip: true
                Rectangle { y: -parent.y; width: root.width; height: root.height; radius: 27 }
            }
        }
    }

    Loader {
        objectName: "spectrumBackdrop"
        anchors.fill: parent
        active: root.moduleID === "media"
        sourceComponent: MediaSpectrumBackdrop { media: root.view.store(root.moduleID) }
    }

    Row {
        id: header
        x: 24
        y: 15
        width: root.width - 48
        height: 25
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - back.width
            text: root.module.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pointSize: 12
            font.weight: Font.DemiBold
            color: Tokens.panelTitle
        }
        KorvelButton {
            id: back
            objectName: "panelBackButton"
            width: 25
            height: 25
            Accessible.name: qsTr("Back to Korvel")
            T.ToolTip.text: qsTr("Back to Korvel")
            T.ToolTip.visible: hovered
            T.ToolTip.delay: Tokens.helpDelayMilliseconds
            contentItem: SymbolIcon {
                name: "chevron.right"
                pointSize: 10
                color: Tokens.panelChevron
            }
            onClicked: root.view.closeModule()
        }
    }

    Flickable {
        id: scroll
        objectName: "moduleScroll"
        anchors.top: header.bottom
        anchors.topMargin: 2
        anchors.bottom: accessory.top
        width: root.width
        contentWidth: width
        contentHeight: content.item ? content.item.height : 0
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        NumberAnimation on contentY {
            id: scrollMotion
            running: false
            duration: Tokens.reducesMotion ? 100 : 300
            easing.type: Tokens.reducesMotion ? Easing.Linear : Easing.OutBack
            easing.overshoot: 0.6
        }
        Loader {
            id: content
            width: scroll.width
            function load() {
                if (root.contentUrl.length === 0)
                    return
                const properties = { store: root.view.store(root.moduleID) }
                if (root.moduleID === "recorder")
                    properties.meetingContent = root.meetingViews().meetingsTab
                if (root.moduleID === "calendar") {
                    const hooks = root.view.agendaHooks()
                    properties.meetingContent = root.meetingViews().agendaMeetingContent
                    properties.featuredMeetingContent = root.meetingViews().agendaFeaturedContent
                    properties.joinMeeting = (identity, url) => hooks.join(identity, url)
                    properties.openLink = url => hooks.openLink(url)
                    properties.searchMeetings = () => hooks.searchMeetings()
                    properties.viewport = scroll
                }
                setSource(root.contentUrl, properties)
            }
            onLoaded: {
                item.width = Qt.binding(() => scroll.width)
                const hooks = root.view.contentHooks(root.moduleID)
                if ("focusSearchRequest" in item)
                    item.focusSearchRequest = Qt.binding(() => root.view.rail.clipboardFocusRequest)
                if ("linkNotice" in item)
                    item.linkNotice = Qt.binding(() => root.view.agendaHooks().linkNotice)
                if ("pasteFromRail" in item && hooks.paste)
                    item.pasteFromRail = entryId => root.view.pasteClipboardEntry(entryId)
                if (root.enabled)
                    root.focusKeyboardField()
            }
        }
    }

    // The scroll requests of the content's published values; each value is read once per change.
    ModuleScrollRequests {
        id: requests
        moduleID: root.moduleID
    }
    Instantiator {
        model: requests.keys()
        delegate: Connections {
            required property string modelData
            target: content.item && (modelData in content.item) ? content.item : null
            ignoreUnknownSignals: true
            function onClipboardSelectionPreferenceKeyChanged() { root.publish(modelData) }
            function onCalendarDetailPreferenceKeyChanged() { root.publish(modelData) }
            function onNotesDetailPreferenceKeyChanged() { root.publish(modelData) }
            function onRecorderDetailPreferenceKeyChanged() { root.publish(modelData) }
            function onRecorderPassagePreferenceKeyChanged() { root.publish(modelData) }
        }
    }
    function publish(key) {
        const value = content.item[key]
        perform(requests.request(key, value))
        if (key === "recorderPassagePreferenceKey")
            Qt.callLater(() => perform(requests.passage(value)))
    }
    // Brings a row (by the content's `rowItem(id)`) or the top into view.
    function perform(request) {
        if (request.kind === "none")
            return
        if (request.kind !== "row") {
            scrollTo(0, request.animated)
            return
        }
        const row = content.item.rowItem ? content.item.rowItem(request.row) : null
        if (row)
            bringIntoView(row, request.anchorTop, request.animated)
    }
    // Scrolls an item of the content to the top, or just into view when it is out of sight.
    function bringIntoView(item, anchorTop, animated) {
        const top = item.mapToItem(content, 0, 0).y
        if (anchorTop || top < scroll.contentY)
            scrollTo(top, animated)
        else if (top + item.height > scroll.contentY + scroll.height)
            scrollTo(top + item.height - scroll.height, animated)
    }
    // The item of the content that the keys move to comes into view.
    FocusInView {
        flickable: scroll
        active: root.enabled
        onScrollRequested: contentY => root.scrollTo(contentY, true)
    }
    function scrollTo(target, animated) {
        const limit = Math.max(0, scroll.contentHeight - scroll.height)
        target = Math.max(0, Math.min(target, limit))
        scrollMotion.stop()
        if (animated) {
            scrollMotion.to = target
            scrollMotion.start()
        } else {
            scroll.contentY = target
        }
    }

    // The module's accessory, pinned below the scrolling content; it takes room while shown.
    Loader {
        id: accessory
        objectName: "moduleAccessory"
        anchors.bottom: parent.bottom
        width: root.width
        height: item && item.visible ? item.implicitHeight : 0
        function load() {
            const url = root.view.accessoryUrl(root.moduleID)
            if (url.length > 0)
                setSource(url, { store: root.view.accessoryStore(root.moduleID) })
        }
        onLoaded: item.width = Qt.binding(() => root.width)
    }
}
