#include "Modules/Notes/NotesStore.h"

#include "Core/KorvelError.h"
#include "Core/Uuid.h"
#include "Modules/Notes/NotesText.h"
#include "Platform/Clipboard/ClipboardWriter.h"
#include "Platform/StandardLocations.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>

namespace korvel {

namespace {

const QString kFileName = QStringLiteral("notes.json");

QString defaultFilePath() { return QDir(applicationSupportPath()).filePath(kFileName); }

void sortNewestFirst(QList<NotesStore::Note>& notes)
{
    std::stable_sort(notes.begin(), notes.end(), [](const NotesStore::Note& a, const NotesStore::Note& b) {
        return a.updatedAt > b.updatedAt;
    });
}

} // namespace

QString NotesStore::Note::displayTitle() const { return noteDisplayTitle(title); }

Json notesToJson(const QList<NotesStore::Note>& notes)
{
    return json::encodeObjects(notes, [](const NotesStore::Note& note) {
        return Json{{"id", toStdString(uuidString(note.id))},
                    {"title", toStdString(note.title)},
                    {"body", toStdString(note.body)},
                    {"updatedAt", toJson(note.updatedAt)}};
    });
}

QList<NotesStore::Note> notesFromJson(const Json& document)
{
    if (!document.is_array())
        throw JsonDecodeError("", "expected an array of notes");
    return json::decodeObjects<NotesStore::Note>(document, "", [](const Json& object) {
        if (!object.is_object())
            throw JsonDecodeError("", "expected a note object");
        const auto id = parseUuid(json::requiredString(object, "id"));
        if (!id)
            throw JsonDecodeError("id", "not a UUID");
        return NotesStore::Note{*id, json::requiredString(object, "title"), json::requiredString(object, "body"),
                                referenceDateFromJson(json::requiredValue(object, "updatedAt"), "updatedAt")};
    });
}

NotesStore::NotesStore(std::optional<QString> filePath, std::shared_ptr<ClipboardWriter> clipboard, Clock& clock,
                       QObject* parent)
    : QObject(parent), m_file(filePath.value_or(defaultFilePath())), m_createsPrivateFolder(!filePath),
      m_clipboard(std::move(clipboard)), m_clock(clock)
{
    load();
}

namespace {

QString failureReason(const std::exception& failure)
{
    const auto* error = dynamic_cast<const KorvelError*>(&failure);
    return error ? error->message() : QString::fromUtf8(failure.what());
}

// Writes the document; the reason it failed, or an empty text.
QString writeNotes(const QString& path, const QList<NotesStore::Note>& notes, bool createsPrivateFolder)
{
    try {
        if (createsPrivateFolder)
            applicationSupportDirectory(); // creates the folder readable by this user only
        writeFileAtomically(path, serializeJson(notesToJson(notes), false));
    } catch (const std::exception& failure) {
        return failureReason(failure);
    }
    return {};
}

} // namespace

NotesStore::~NotesStore()
{
    // Nothing typed is lost on quit: what still waits is written before the store goes.
    m_saver.waitUntilIdle();
    if (m_waiting && m_canWrite)
        writeNotes(m_file.path(), *m_waiting, m_createsPrivateFolder);
}

void NotesStore::load()
{
    const auto document = m_file.load();
    if (m_file.state() == JsonDataFile::LoadState::Missing)
        return;
    if (document) {
        try {
            QList<Note> notes = notesFromJson(*document);
            sortNewestFirst(notes);
            publish(std::move(notes));
            return;
        } catch (const JsonDecodeError&) {
            m_file.markLoadFailed();
        }
    }
    m_canWrite = false;
    setError(QCoreApplication::translate("NotesStore", "Could not open your notes: %1").arg(m_file.loadError()));
}

QString NotesStore::saveErrorText(const QString& reason) const
{
    return QCoreApplication::translate("NotesStore", "Could not save your notes: %1").arg(reason);
}

bool NotesStore::save(const QList<Note>& notes)
{
    if (!m_canWrite)
        return false;
    // This list supersedes what waits, and a write in flight lands before it.
    m_waiting.reset();
    m_saves.advance();
    m_saver.waitUntilIdle();
    const QString failure = writeNotes(m_file.path(), notes, m_createsPrivateFolder);
    if (!failure.isEmpty()) {
        setError(saveErrorText(failure));
        return false;
    }
    setError({});
    setHasUnsavedChanges(false);
    return true;
}

void NotesStore::saveLater()
{
    m_waiting = m_notes;
    if (!m_writing)
        writeWaiting();
}

void NotesStore::writeWaiting()
{
    QList<Note> notes = std::move(*m_waiting);
    m_waiting.reset();
    m_writing = true;
    const RevisionCounter::Revision revision = m_saves.advance();
    m_saver.run([path = m_file.path(), notes = std::move(notes),
                 makesFolder = m_createsPrivateFolder] { return writeNotes(path, notes, makesFolder); },
                this, [this, revision](Outcome<QString> outcome) {
                    written(revision, outcome.ok() ? outcome.get()
                                                         : QCoreApplication::translate("NotesStore", "the write failed"));
                });
}

void NotesStore::written(RevisionCounter::Revision revision, const QString& failure)
{
    m_writing = false;
    if (m_waiting) {
        writeWaiting(); // a newer list decides the state
        return;
    }
    if (!m_saves.isCurrent(revision))
        return; // a write made at once since then decided it
    setError(failure.isEmpty() ? QString() : saveErrorText(failure));
    setHasUnsavedChanges(!failure.isEmpty());
}

const NotesStore::Note* NotesStore::note(const QUuid& id) const
{
    const auto found = std::find_if(m_notes.cbegin(), m_notes.cend(), [&](const Note& n) { return n.id == id; });
    return found == m_notes.cend() ? nullptr : &*found;
}

std::optional<QUuid> NotesStore::create()
{
    if (!m_canWrite)
        return std::nullopt;
    const Note note{QUuid::createUuid(), QString(), QString(), m_clock.now()};
    QList<Note> notes;
    notes.reserve(m_notes.size() + 1);
    notes.append(note);
    notes.append(m_notes);
    if (!save(notes))
        return std::nullopt;
    publish(std::move(notes));
    return note.id;
}

void NotesStore::update(const QUuid& id, const std::optional<QString>& title, const std::optional<QString>& body)
{
    if (!m_canWrite)
        return;
    const Note* found = this->note(id);
    if (!found)
        return;
    QList<Note> notes = m_notes;
    Note& note = notes[found - m_notes.constData()];
    if (title)
        note.title = *title;
    if (body)
        note.body = *body;
    note.updatedAt = m_clock.now();
    sortNewestFirst(notes);
    publish(std::move(notes));
    saveLater();
}

void NotesStore::remove(const QUuid& id)
{
    if (!m_canWrite)
        return;
    QList<Note> notes;
    notes.reserve(m_notes.size());
    std::copy_if(m_notes.begin(), m_notes.end(), std::back_inserter(notes), [&](const Note& n) { return n.id != id; });
    if (save(notes))
        publish(std::move(notes));
}

void NotesStore::retrySave()
{
    if (m_canWrite)
        setHasUnsavedChanges(!save(m_notes));
}

QString NotesStore::createNote()
{
    const auto id = create();
    return id ? uuidString(*id) : QString();
}

void NotesStore::updateTitle(const QString& id, const QString& title)
{
    if (const auto uuid = parseUuid(id))
        update(*uuid, title, std::nullopt);
}

void NotesStore::updateBody(const QString& id, const QString& body)
{
    if (const auto uuid = parseUuid(id))
        update(*uuid, std::nullopt, body);
}

void NotesStore::removeNote(const QString& id)
{
    if (const auto uuid = parseUuid(id))
        remove(*uuid);
}

void NotesStore::copyNote(const QString& id) const
{
    const auto uuid = parseUuid(id);
    const Note* found = uuid ? note(*uuid) : nullptr;
    if (!found || !m_clipboard)
        return;
    m_clipboard->write({{kPlainTextMimeType, copiedNoteText(found->title, found->body).toUtf8()}});
}

void NotesStore::setHasUnsavedChanges(bool value)
{
    if (m_hasUnsavedChanges == value)
        return;
    m_hasUnsavedChanges = value;
    emit hasUnsavedChangesChanged();
}

void NotesStore::publish(QList<Note> notes)
{
    m_notes = std::move(notes);
    emit notesChanged();
}

void NotesStore::setError(QString error)
{
    if (m_error == error)
        return;
    m_error = std::move(error);
    emit errorChanged();
}

} // namespace korvel

#include "moc_NotesStore.cpp"
