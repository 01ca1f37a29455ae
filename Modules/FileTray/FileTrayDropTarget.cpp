/*
 * Judges a drag by its data once, on entry, keeps the store marked while the drag hovers, and lets
 * the store's answer decide whether the drop counts as taken.
 */
#include "Modules/FileTray/FileTrayDropTarget.h"

#include "Modules/FileTray/FileTrayImport.h"
#include "Modules/FileTray/FileTrayStore.h"

#include <QDropEvent>
#include <QMimeData>

namespace korvel {

FileTrayDropTarget::FileTrayDropTarget(QQuickItem* parent) : QQuickItem(parent) { setFlag(ItemAcceptsDrops, true); }

FileTrayStore* FileTrayDropTarget::store() const { return m_store; }

void FileTrayDropTarget::setStore(FileTrayStore* tray)
{
    if (m_store == tray)
        return;
    m_store = tray;
    emit storeChanged();
}

void FileTrayDropTarget::setTargeted(bool targeted)
{
    // Set by property name, so the compiler does not catch a rename in the store; without a store
    // nothing happens.
    if (m_store)
        m_store->setProperty("isTargeted", targeted);
}

void FileTrayDropTarget::dragEnterEvent(QDragEnterEvent* event)
{
    if (!m_store || !event->mimeData() || !fileTrayDrop(*event->mimeData()).takesAnything()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    setTargeted(true);
}

void FileTrayDropTarget::dragMoveEvent(QDragMoveEvent* event)
{
    // No second look at the data: moves reach this item only after an enter it accepted.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void FileTrayDropTarget::dragLeaveEvent(QDragLeaveEvent*) { setTargeted(false); }

void FileTrayDropTarget::dropEvent(QDropEvent* event)
{
    // A drop is not followed by a leave event, so the mark comes off here, whether or not the
    // store takes the data.
    setTargeted(false);
    const bool taken = m_store && event->mimeData() && m_store->accept(*event->mimeData());
    if (!taken) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

} // namespace korvel

#include "moc_FileTrayDropTarget.cpp"
