import QtQuick
import Korvel.Rendering.Design
import Qt5Compat.GraphicalEffects

// The media panel's shadows and the light above its play button. MediaModuleView loads this
// file by address, and only where shader effects are drawn: the effects' module brings a
// shader compiler that costs 8 MB once loaded. The light fills the item that makes it.
Item {
    visible: false
    readonly property Component controlShadow: Component {
        DropShadow {
            color: Tokens.mediaControlShadow; radius: 5; samples: 11
            verticalOffset: 3; transparentBorder: true
        }
    }
    readonly property Component playShadow: Component {
        DropShadow {
            color: Tokens.mediaPlayShadow; radius: 8; samples: 17
            verticalOffset: 5; transparentBorder: true
        }
    }
    readonly property Component playLight: Component {
        RectangularGlow {
            anchors.fill: parent
            anchors.topMargin: -2
            anchors.bottomMargin: 2
            glowRadius: 5
            spread: 0
            cornerRadius: width / 2 + glowRadius
            color: Tokens.mediaGlow
        }
    }
    readonly property Component artworkShadow: Component {
        DropShadow {
            color: Tokens.mediaArtworkShadow; radius: 16; samples: 33
            verticalOffset: 8; transparentBorder: true
        }
    }
}
