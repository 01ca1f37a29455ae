/*
 * Holds the notes twice: m_notes on the main thread for display, and m_document on the worker as
 * the basis of the file. A change goes through post(), which applies it to the shown list at once
 * and queues the same change for write(); the answer returns to written(). Revisions order the
 * changes, and m_pending keeps those not yet answered, so a list coming from the worker can have
 * them applied again before it is shown. Loading is the worker's first task, so every write runs
 * after it.
 */
#include "Modules/Notes/NotesStore.h"

#include "Core/AtomicFile.h"
#include "Core/AtomicFileTemporary.h"
#include "Core/KorvelError.h"
#include "Core/Log.h"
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

// Stable, so notes with equal times keep their order.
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

// Throws JsonDecodeError for a wrong shape, a missing field or an id that is not a UUID;
// startLoading() turns that into a failed load.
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

// Without a path the default file is used, and only then does writeNotes() prepare the
// application's private folder.
NotesStore::NotesStore(std::optional<QString> filePath, std::shared_ptr<ClipboardWriter> clipboard, Clock& clock,
                       QObject* parent)
    : QObject(parent), m_path(filePath.value_or(defaultFilePath())), m_createsPrivateFolder(!filePath),
      m_clipboard(std::move(clipboard)), m_clock(clock)
{
    startLoading();
}

namespace {

// The project's own errors carry a message for display; other exceptions give their what() text,
// read as UTF-8.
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

// The queued tasks use this object's members, so the wait must end before those are destroyed.
NotesStore::~NotesStore()
{
    // Nothing typed is lost on quit: the newest change is always written.
    m_worker.waitUntilIdle();
}

void NotesStore::startLoading()
{
    m_worker.run(
        [this, path = m_path] {
            removeAtomicWriteLeftoversOf(path, lcStorage);
            JsonDataFile file(path);
            const auto document = file.load();
            Loaded read;
            // A missing file is a normal first start: the list stays empty and becomes writable.
            if (file.state() != JsonDataFile::LoadState::Missing) {
                if (document) {
                    try {
                        read.notes = notesFromJson(*document);
                        sortNewestFirst(read.notes);
                    } catch (const JsonDecodeError&) {
                        // Contents that are not a list of notes count as a failed load, so the
                        // check below reports them like an unreadable file.
                        file.markLoadFailed();
                    }
                }
                if (file.state() == JsonDataFile::LoadState::Failed) {
                    read.error = file.loadError();
                    return read;
                }
            }
            // Reached only after a good read or for a missing file. After a failure
            // m_documentWritable stays unset and write() refuses changes, which keeps the unread
            // file from being overwritten.
            m_document = read.notes;
            m_documentWritable = true;
            return read;
        },
        this,
        [this](Outcome<Loaded> outcome) {
            if (outcome.ok())
                loaded(std::move(outcome.get()));
            else
                loaded({{}, messageOf(outcome.error(), QCoreApplication::translate("NotesStore", "the read failed"))});
        });
}

void NotesStore::loaded(Loaded read)
{
    m_isLoading = false;
    if (read.error.isEmpty()) {
        // Notes made or edited while the file was loading are still pending and are applied on top
        // of the loaded list.
        showWorkerList(std::move(read.notes));
    } else {
        // Changes made meanwhile are refused by the worker.
        m_canWrite = false;
        publish({});
        setError(QCoreApplication::translate("NotesStore", "Could not open your notes: %1").arg(read.error));
    }
    emit isLoadingChanged();
}

QString NotesStore::saveErrorText(const QString& reason) const
{
    return QCoreApplication::translate("NotesStore", "Could not save your notes: %1").arg(reason);
}

// Shared by the shown list, the worker's document and the replay of pending changes, so that all
// three treat a change alike.
void NotesStore::apply(QList<Note>& notes, const Change& change)
{
    switch (change.kind) {
    case Change::Kind::create:
        notes.prepend(change.note);
        return;
    case Change::Kind::edit: {
        const auto found = std::find_if(notes.begin(), notes.end(), [&](const Note& n) { return n.id == change.note.id; });
        // The note may be gone, for example when its creation was taken back; the edit then does
        // nothing.
        if (found == notes.end())
            return;
        if (change.setsTitle)
            found->title = change.note.title;
        if (change.setsBody)
            found->body = change.note.body;
        found->updatedAt = change.note.updatedAt;
        // The edit carries a new time, so the note moves up to its place among the newest.
        sortNewestFirst(notes);
        return;
    }
    case Change::Kind::remove:
        notes.removeIf([&](const Note& n) { return n.id == change.note.id; });
        return;
    case Change::Kind::rewrite:
        return;
    }
}

void NotesStore::post(Change change)
{
    change.revision = m_changes.advance();
    // A rewrite alters no note, so there is no new list to show.
    if (change.kind != Change::Kind::rewrite) {
        QList<Note> notes = m_notes;
        apply(notes, change);
        publish(std::move(notes));
    }
    m_pending.push_back(change);
    m_worker.run([this, change = std::move(change)] { return write(change); }, this,
                [this](Outcome<Written> outcome) { written(std::move(outcome)); });
}

// On the worker.
NotesStore::Written NotesStore::write(const Change& change)
{
    Written result;
    result.revision = change.revision;
    // A creation or removal that cannot be saved is undone in the shown list. A failed edit stays,
    // so typed text is not lost, and is marked unsaved.
    const bool takesBack = change.kind == Change::Kind::create || change.kind == Change::Kind::remove;
    if (!m_documentWritable) {
        if (takesBack)
            result.list = m_document;
        return result;
    }
    QList<Note> notes = m_document;
    apply(notes, change);
    if (change.kind == Change::Kind::edit) {
        // The edit enters the document before any write, so whichever change writes next includes
        // it. If edits 5, 6 and 7 are queued before 5 runs, 5 and 6 return early and 7 writes the
        // file once with all three.
        m_document = notes;
        m_documentUnsaved = true;
        if (!m_changes.isLatest(change.revision))
            return result; // a newer change writes this one too
    }
    result.failure = writeNotes(m_path, notes, m_createsPrivateFolder);
    if (result.failure.isEmpty()) {
        // For a creation or removal the document takes the change only once the file holds it, so
        // m_document is still the list to go back to if the write fails.
        m_document = std::move(notes);
        m_documentUnsaved = false;
    } else if (takesBack) {
        result.list = m_document;
    } else {
        m_documentUnsaved = true;
    }
    result.unsaved = m_documentUnsaved;
    return result;
}

void NotesStore::written(Outcome<Written> outcome)
{
    Written result;
    if (outcome.ok()) {
        result = std::move(outcome.get());
    } else {
        // Answers arrive in the order of posting, so the oldest pending change is the one whose
        // task failed.
        result.revision = m_pending.front().revision;
        result.failure = QCoreApplication::translate("NotesStore", "the write failed");
        result.unsaved = true;
    }
    // The answered change leaves the queue before the worker's list is shown; otherwise
    // showWorkerList() would apply it again. If creation 4 fails while edit 5 of that note waits,
    // 4 is dropped, and replaying 5 finds no note.
    while (!m_pending.empty() && m_pending.front().revision <= result.revision)
        m_pending.pop_front();
    if (!m_canWrite)
        return; // the document could not be read: the list stays empty, the error says why
    if (result.list)
        showWorkerList(std::move(*result.list));
    if (!m_changes.isLatest(result.revision))
        return; // a newer change's answer decides
    setError(result.failure.isEmpty() ? QString() : saveErrorText(result.failure));
    setHasUnsavedChanges(result.unsaved);
}

void NotesStore::showWorkerList(QList<Note> list)
{
    for (const Change& change : m_pending)
        apply(list, change);
    publish(std::move(list));
}

// The pointer leads into m_notes and must not be kept past the next publish().
const NotesStore::Note* NotesStore::note(const QUuid& id) const
{
    const auto found = std::find_if(m_notes.cbegin(), m_notes.cend(), [&](const Note& n) { return n.id == id; });
    return found == m_notes.cend() ? nullptr : &*found;
}

std::optional<QUuid> NotesStore::create()
{
    if (!m_canWrite)
        return std::nullopt;
    Change change{Change::Kind::create, Note{QUuid::createUuid(), QString(), QString(), m_clock.now()}};
    // Read before post() takes the change.
    const QUuid id = change.note.id;
    post(std::move(change));
    return id;
}

void NotesStore::update(const QUuid& id, const std::optional<QString>& title, const std::optional<QString>& body)
{
    if (!m_canWrite || !note(id))
        return;
    // An absent title or body is stored as empty text but not used: the two flags tell apply()
    // which fields to set, so clearing a title differs from leaving it alone.
    post({Change::Kind::edit, Note{id, title.value_or(QString()), body.value_or(QString()), m_clock.now()},
          title.has_value(), body.has_value()});
}

void NotesStore::remove(const QUuid& id)
{
    if (m_canWrite)
        post({Change::Kind::remove, Note{id, {}, {}, {}}});
}

// Queues a change that alters nothing, so the worker writes its document again, unsaved edits
// included. Success clears the error and the unsaved mark.
void NotesStore::retrySave()
{
    if (m_canWrite)
        post({Change::Kind::rewrite});
}

// Returns an empty text when the store refuses changes after a failed load.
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
    // An invalid id, an unknown note or a store without a clipboard copies nothing.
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
