#pragma once
// What Korvel's views do with keys beyond what Qt's controls do with them, the same in every
// view (`KeyboardNavigation.…` in QML, given a key event's key, modifiers and text).

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

namespace korvel {

namespace keyboard_keys {
// Return or Enter with no modifier but the keypad's: presses the focused button.
bool pressesButton(int key, Qt::KeyboardModifiers modifiers);
// The menu key, or Shift+F10: the focused item's context menu.
bool opensContextMenu(int key, Qt::KeyboardModifiers modifiers);
// A key that types `text`: a printable character, with no Ctrl, Alt or Meta held.
bool typesText(const QString& text, Qt::KeyboardModifiers modifiers);
// The tab a tab bar goes to: 1 (the next) for Ctrl+Tab and Ctrl+Page Down, −1 (the one
// before) for Ctrl+Shift+Tab and Ctrl+Page Up, else 0.
int tabStep(int key, Qt::KeyboardModifiers modifiers);
} // namespace keyboard_keys

// The row of a list `step` rows on from `row` (one down: 1, one up: −1) as Tab reaches rows:
// the next item of the Tab chain in that direction with the same object name, below `row`
// going down and above it going up. Null at either end of the list.
QQuickItem* steppedRow(QQuickItem* row, int step);

class KeyboardNavigation : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE bool pressesButton(int key, int modifiers) const;
    Q_INVOKABLE bool typesText(const QString& text, int modifiers) const;
    Q_INVOKABLE int tabStep(int key, int modifiers) const;
};

} // namespace korvel
