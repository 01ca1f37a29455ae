/*
 * Keeps one list of representations that each write replaces whole and reads search in order.
 */
#include "TestDoubles/FakeClipboard.h"

namespace korvel {

QStringList FakeClipboard::types() const
{
    QStringList list;
    for (const ClipboardRepresentation& representation : m_content)
        list.append(representation.type);
    return list;
}

QByteArray FakeClipboard::data(const QString& type) const
{
    for (const ClipboardRepresentation& representation : m_content)
        if (representation.type == type)
            return representation.data;
    return {};
}

void FakeClipboard::write(const QList<ClipboardRepresentation>& representations)
{
    ++writes;
    ++m_changeCount;
    // A refused write still counts and signals, but empties the clipboard.
    if (refusesWrites)
        m_content.clear();
    else
        m_content = representations;
    // Emitted last, so a listener that reads back sees the new content and count.
    emit changed();
}

} // namespace korvel
