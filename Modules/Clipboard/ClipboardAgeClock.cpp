/*
 * Feeds the current moment to relative ages and wakes only when one of them will change. A new
 * store, activation, a changed page and the timer all lead to refresh(), which cancels the pending
 * wait before arming the next.
 */
#include "Modules/Clipboard/ClipboardAgeClock.h"

#include "Core/Locale/RelativeDateFormatting.h"

#include <optional>

namespace korvel {

void ClipboardAgeClock::setStore(ClipboardPanelStore* store)
{
    if (m_store == store)
        return;
    disconnect(m_entriesConnection);
    m_store = store;
    if (m_store)
        m_entriesConnection = connect(m_store, &ClipboardPanelStore::entriesChanged, this, [this] {
            if (m_active)
                refresh();
        });
    emit storeChanged();
    // Updates the moment even while inactive, but then arms no timer.
    refresh();
}

void ClipboardAgeClock::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    emit activeChanged();
    if (m_active)
        refresh();
    else
        m_next.cancel();
}

void ClipboardAgeClock::refresh()
{
    m_next.cancel();
    if (!m_store)
        return;
    const ReferenceDate now = m_store->clock().now();
    if (now.seconds != m_now) {
        m_now = now.seconds;
        emit nowChanged();
    }
    if (!m_active)
        return;
    // The shortest wait serves the whole page: with changes due in 20 and 45 seconds it wakes
    // after 20 and works out all waits again. An empty page arms nothing.
    std::optional<Duration> next;
    for (const ClipboardEntry& entry : m_store->entries()) {
        const Duration wait = untilRelativeDateChanges(entry.createdAt, now);
        if (!next || wait < *next)
            next = wait;
    }
    if (next)
        m_next = m_store->scheduler().after(*next, [this] { refresh(); });
}

} // namespace korvel

#include "moc_ClipboardAgeClock.cpp"
