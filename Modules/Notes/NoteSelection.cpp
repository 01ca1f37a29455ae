/*
 * Mirrors one note of the store for the editor. Edits go to the store and not into the members:
 * the store publishes its changed list, notesChanged runs refresh(), and there the title and body
 * take the new text. No store, an id that is not a UUID and an unknown id all end as a note that
 * does not exist.
 */
#include "Modules/Notes/NoteSelection.h"

#include "Core/FollowedObject.h"
#include "Core/Uuid.h"
#include "Modules/Notes/NotesStore.h"
#include "Modules/Notes/NotesText.h"

namespace korvel {

NoteSelection::NoteSelection(QObject* parent) : QObject(parent) {}

void NoteSelection::setStore(NotesStore* store)
{
    if (!replaceFollowed(m_store, store, this))
        return;
    if (m_store) {
        connect(m_store, &NotesStore::notesChanged, this, &NoteSelection::refresh);
        connect(m_store, &NotesStore::hasUnsavedChangesChanged, this, &NoteSelection::saveStateChanged);
    }
    refresh();
    emit storeChanged();
    emit saveStateChanged();
}

void NoteSelection::setNoteId(const QString& id)
{
    if (m_noteId == id)
        return;
    m_noteId = id;
    emit noteIdChanged();
    refresh();
}

QString NoteSelection::saveState() const { return noteSaveState(m_store && m_store->hasUnsavedChanges()); }

void NoteSelection::setTitle(const QString& title)
{
    // Text equal to the mirrored copy is not sent, so an editor writing back what it was just
    // given makes no new edit.
    if (m_store && m_exists && title != m_title)
        m_store->updateTitle(m_noteId, title);
}

void NoteSelection::setBody(const QString& body)
{
    if (m_store && m_exists && body != m_body)
        m_store->updateBody(m_noteId, body);
}

void NoteSelection::copy() const
{
    if (m_store && m_exists)
        m_store->copyNote(m_noteId);
}

void NoteSelection::refresh()
{
    const auto id = parseUuid(m_noteId);
    const NotesStore::Note* note = m_store && id ? m_store->note(*id) : nullptr;
    const bool exists = note != nullptr;
    // Copied, because note() points into a list that the store's next change replaces.
    const QString title = note ? note->title : QString();
    const QString body = note ? note->body : QString();
    if (exists == m_exists && title == m_title && body == m_body)
        return;
    m_exists = exists;
    m_title = title;
    m_body = body;
    emit noteChanged();
}

} // namespace korvel

#include "moc_NoteSelection.cpp"
