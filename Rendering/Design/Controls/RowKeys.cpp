/*
 * Filters the key presses of the item it is attached to, moving the focus between rows or opening
 * the row's menu before the item handles the key. The object is a child of that item and so is
 * deleted with it.
 */
#include "Rendering/Design/Controls/RowKeys.h"

#include "Rendering/Design/Controls/KeyboardNavigation.h"

#include <QJSEngine>
#include <QKeyEvent>
#include <QQuickItem>

namespace korvel {

RowKeys::RowKeys(QObject* row) : QObject(row), m_row(qobject_cast<QQuickItem*>(row))
{
    // Attached to anything but a QQuickItem, `m_row` is null and no filter is installed.
    if (m_row)
        m_row->installEventFilter(this);
}

void RowKeys::setMenu(QObject* menu)
{
    if (m_menu == menu)
        return;
    m_menu = menu;
    emit menuChanged();
}

void RowKeys::setStepsRows(bool steps)
{
    if (m_stepsRows == steps)
        return;
    m_stepsRows = steps;
    emit stepsRowsChanged();
}

bool RowKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_row || event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (m_stepsRows && modifiers == Qt::NoModifier && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
        if (QQuickItem* next = steppedRow(m_row, key->key() == Qt::Key_Down ? 1 : -1))
            next->forceActiveFocus(Qt::TabFocusReason);
        // Taken even when there is no row to go to, so Up on the first row does not reach the
        // item's own handlers.
        return true;
    }
    if (m_menu && keyboard_keys::opensContextMenu(key->key(), modifiers)) {
        // Menu.popup() is a function of the menu's script object.
        if (QJSEngine* engine = qjsEngine(m_menu)) {
            const QJSValue menu = engine->toScriptValue(m_menu.data());
            // The arguments are the parent item, x and y: under a row 40 high the menu opens at 0,
            // 40.
            menu.property(QStringLiteral("popup"))
                .callWithInstance(menu, {engine->toScriptValue(m_row), 0, m_row->height()});
        }
        return true;
    }
    return false;
}

} // namespace korvel

#include "moc_RowKeys.cpp"
