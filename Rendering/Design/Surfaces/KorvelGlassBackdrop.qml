import QtQuick
import Korvel.Rendering.Design.Surfaces
import Korvel.Rendering.Design.Tokens

// The warm, dark backdrop of glass surfaces and of other windows' backgrounds: a translucent
// gradient with a glow of `accent` from the top-leading corner, or its opaque form when
// transparency is reduced. Never takes clicks (the fill takes none); hidden from accessibility;
// controls laid on it stay enabled.
GlassFill {
    surfaceStyle: GlassFill.Backdrop
    reducesTransparency: Tokens.reducesTransparency
    Accessible.ignored: true
}
