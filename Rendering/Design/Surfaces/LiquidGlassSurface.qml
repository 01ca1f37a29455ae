import QtQuick
import Korvel.Rendering.Design.Surfaces
import Korvel.Rendering.Design.Tokens

// The rail's background in its glass or black style, filling `outline` (the whole item when
// empty). Switches style at once, never animates, takes no clicks (the fill takes none), hidden
// from accessibility; controls laid on it stay enabled.
GlassFill {
    property bool isGlass: true
    surfaceStyle: isGlass ? GlassFill.Glass : GlassFill.Black
    reducesTransparency: Tokens.reducesTransparency
    Accessible.ignored: true
}
