/*
 * Filters the store's notes by the search text into a list of copies that the view reads. A change
 * of store, of its notes or of the query rebuilds that list as a full model reset, so rows are
 * never updated singly. Signals follow the rebuild, and their receivers see the new rows.
 */
#include "Modules/Notes/NotesLibraryModel.h"

#include "Core/FollowedObject.h"
#include "Core/Uuid.h"
#include "Modules/Notes/NotesText.h"

namespace korvel {

NotesLibraryModel::NotesLibraryModel(QObject* parent) : QAbstractListModel(parent) {}

void NotesLibraryModel::setStore(NotesStore* store)
{
    if (!replaceFollowed(m_store, store, this))
        return;
    if (m_store) {
        connect(m_store, &NotesStore::notesChanged, this, [this] {
            rebuild();
            emit countLineChanged();
        });
    }
    rebuild();
    emit storeChanged();
    emit countLineChanged();
}

void NotesLibraryModel::setQuery(const QString& query)
{
    if (m_query == query)
        return;
    m_query = query;
    rebuild();
    emit queryChanged();
}

// Counts the notes in the store, not the matches, so typing a query leaves this line as it is.
QString NotesLibraryModel::countLine() const { return noteCountLine(m_store ? m_store->noteCount() : 0); }
QString NotesLibraryModel::emptyHeadline() const { return emptyNotesHeadline(m_query); }
QString NotesLibraryModel::emptyLine() const { return emptyNotesLine(m_query); }

void NotesLibraryModel::rebuild()
{
    // Taken before the reset, because countChanged goes out only if the number of rows differs: an
    // edit that keeps 3 matches at 3 resets the rows without it.
    const int before = count();
    beginResetModel();
    m_matches.clear();
    if (m_store) {
        const NoteSearch search(m_query);
        for (const NotesStore::Note& note : m_store->notes()) {
            if (search.matches(note.title, note.body))
                m_matches.append(note);
        }
    }
    endResetModel();
    if (count() != before)
        emit countChanged();
}

// A flat list: rows have no children.
int NotesLibraryModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant NotesLibraryModel::data(const QModelIndex& index, int role) const
{
    // Refuses an index outside the current rows, so at() below stays within the list.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const NotesStore::Note& note = m_matches.at(index.row());
    switch (role) {
    case NoteIdRole:
        return uuidString(note.id);
    case Qt::DisplayRole:
    case DisplayTitleRole:
        return note.displayTitle();
    case PreviewRole:
        return notePreview(note.body);
    case DateTextRole:
        return noteDateText(note.updatedAt);
    }
    return {};
}

QHash<int, QByteArray> NotesLibraryModel::roleNames() const
{
    // These names replace the base class's defaults, so QML reads the title as displayTitle;
    // Qt::DisplayRole still answers callers that use the role number.
    return {{NoteIdRole, "noteId"}, {DisplayTitleRole, "displayTitle"}, {PreviewRole, "preview"},
            {DateTextRole, "dateText"}};
}

} // namespace korvel

#include "moc_NotesLibraryModel.cpp"
