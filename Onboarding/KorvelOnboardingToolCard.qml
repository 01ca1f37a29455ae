import QtQuick
import QtQuick.Controls
import Korvel.Rendering.Design

// One module of the tools page: its icon, title and description, and a switch that writes the
// preferences at once, so the real rail follows. The plate lights up while the module is on.
Item {
    id: card
    required property QtObject guide
    // A map with id, title, description, symbol and accent.
    required property var tool
    readonly property string moduleID: tool.id
    // The revision is read in the conditions, so the bindings follow it when compiled.
    readonly property bool on: guide.preferencesRevision >= 0 && guide.isEnabled(moduleID)
    readonly property color iconColor: guide.preferencesRevision >= 0 && on
                                       ? guide.iconColor(moduleID, tool.accent)
                                       : Tokens.withOpacity(Tokens.dockSecondary, Tokens.quietSymbolAlpha)
    objectName: "toolCard_" + moduleID
    height: 56

    // The plain and the selected plate cross-fade as the module is switched.
    property real lit: on ? 1 : 0
    Behavior on lit { enabled: !Tokens.reducesMotion; KorvelSettingsSpring { spring: "control" } }
    KorvelSettingsGlassSurface {
        anchors.fill: parent
        radius: 12
        opacity: 1 - card.lit
        visible: opacity > 0
    }
    KorvelSettingsGlassSurface {
        anchors.fill: parent
        radius: 12
        selected: true
        opacity: card.lit
        visible: opacity > 0
    }

    HoverHandler { id: hover }
    ToolTip.text: tool.description
    ToolTip.visible: hover.hovered && tool.description.length > 0
    ToolTip.delay: Tokens.helpDelayMilliseconds

    Item {
        id: icon
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        width: 24
        height: 16
        Accessible.ignored: true
        SymbolIcon {
            visible: card.moduleID !== "calculator"
            anchors.centerIn: parent
            width: 16; height: 16
            name: card.tool.symbol
            pointSize: 16
            color: card.iconColor
        }
        CalculatorGlyph {
            objectName: "calculatorGlyph"
            visible: card.moduleID === "calculator"
            anchors.centerIn: parent
            width: 16; height: 16
            size: 16
            color: card.iconColor
        }
    }
    Column {
        anchors.left: icon.right
        anchors.leftMargin: 12
        anchors.right: toggle.left
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        spacing: 3
        Accessible.ignored: true
        Text {
            width: parent.width
            text: card.tool.title
            textFormat: Text.PlainText
            color: card.on ? Tokens.dockText : Tokens.dockSecondary
            font.pixelSize: 12
            font.weight: Font.Medium
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Text {
            width: parent.width
            text: card.tool.description
            textFormat: Text.PlainText
            color: Tokens.dockSecondary
            font.pixelSize: 11 // whole pixels only; 10.5 rounds up
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
    KorvelSettingsSwitch {
        id: toggle
        objectName: "toolSwitch"
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        checked: card.on
        accessibleLabel: card.tool.title
        Accessible.description: card.tool.description
        onToggled: checked => card.guide.setEnabled(card.moduleID, checked)
    }
}
