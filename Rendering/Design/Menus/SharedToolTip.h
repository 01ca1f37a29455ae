#pragma once
// The one tooltip that an engine's attached ToolTip properties show, in Korvel's look.

class QQmlEngine;

namespace korvel {

// Makes `engine`'s attached ToolTips show a KorvelToolTip instead of the style's default
// box. Call before any view of the engine shows a tooltip; false when it could not be made.
bool useKorvelToolTip(QQmlEngine& engine);

} // namespace korvel
