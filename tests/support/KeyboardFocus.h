#pragma once
// A window driven by the keyboard alone, as a person without a pointer drives it: keys typed
// with xdotool into the focused window of the test's X server, and the item each one focuses.

#include <QString>

#include <functional>

class QQuickItem;
class QQuickWindow;

namespace korvel::test {

// Types `keys` (xdotool's names: "Tab", "ctrl+Tab", "space") into the focused window.
void typeKeys(const QString& keys);

// What a screen reader says an item is called: its accessible interface's name.
QString accessibleName(QQuickItem* item);

// Whether the item, or an item inside it, shows the keyboard focus ring (FocusRing).
bool showsFocusRing(const QQuickItem* item);

// The QML type of an item, without the suffix the engine adds ("KorvelSettingsSwitch").
QString qmlTypeName(const QQuickItem* item);

// Presses Tab until `wanted` holds for the window's focused item, at most `presses` times, each
// press awaited until the focus moves; the item, or null. Every item Tab reaches on the way is
// handed to `passed`.
QQuickItem* tabUntil(QQuickWindow& window, const std::function<bool(QQuickItem*)>& wanted, int presses = 60,
                     const std::function<void(QQuickItem*)>& passed = {});

} // namespace korvel::test
