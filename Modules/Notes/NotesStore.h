#pragma once
// The quick notes: a flat list of plain-text notes, newest first, kept whole in one JSON
// document ("notes.json") that is rewritten after every change. A document that fails to
// load makes the store read-only for the run, so it is never overwritten. Edits are written
// on a worker, newest list first, so typing never waits for the disk.

#include "Core/AtomicFile.h"
#include "Core/Clock.h"
#include "Core/ReferenceDate.h"
#include "Core/Revision.h"
#include "Core/SerialWorker.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace korvel {

class ClipboardWriter;

class NotesStore : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The model owns the one notes store.")
    Q_PROPERTY(int noteCount READ noteCount NOTIFY notesChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(bool hasUnsavedChanges READ hasUnsavedChanges WRITE setHasUnsavedChanges NOTIFY
                   hasUnsavedChangesChanged)
public:
    struct Note {
        QUuid id;
        QString title; // as typed
        QString body;
        ReferenceDate updatedAt;

        // The trimmed title, or "Untitled note" when that is empty.
        QString displayTitle() const;
        bool operator==(const Note&) const = default;
    };

    // Without a path the document is "notes.json" in the application support folder, which
    // the first save creates. Loads at once; never throws. `clipboard` receives copied notes.
    explicit NotesStore(std::optional<QString> filePath = std::nullopt,
                        std::shared_ptr<ClipboardWriter> clipboard = nullptr, Clock& clock = SystemClock::shared(),
                        QObject* parent = nullptr);
    ~NotesStore() override;

    const QList<Note>& notes() const { return m_notes; }
    int noteCount() const { return int(m_notes.size()); }
    const QString& error() const { return m_error; }
    bool hasUnsavedChanges() const { return m_hasUnsavedChanges; }
    void setHasUnsavedChanges(bool value);
    const QString& filePath() const { return m_file.path(); }
    // The note with this id, or none.
    const Note* note(const QUuid& id) const;

    // The new note's id, first in the list; none when the store is read-only or the save failed.
    std::optional<QUuid> create();
    // Sets the given fields and the time, moves the note by its time and saves on the worker;
    // the edit stays shown when the save fails, with hasUnsavedChanges set and the error.
    void update(const QUuid& id, const std::optional<QString>& title, const std::optional<QString>& body);
    // Saves the list without the note (also when no note has the id); unchanged when the save fails.
    void remove(const QUuid& id);
    // Writes the current list again; hasUnsavedChanges follows the outcome.
    Q_INVOKABLE void retrySave();

    // The same operations for views, with ids as text (empty for none).
    Q_INVOKABLE QString createNote();
    Q_INVOKABLE void updateTitle(const QString& id, const QString& title);
    Q_INVOKABLE void updateBody(const QString& id, const QString& body);
    Q_INVOKABLE void removeNote(const QString& id);
    // Puts the display title, two line breaks and the body on the clipboard as plain text.
    Q_INVOKABLE void copyNote(const QString& id) const;

signals:
    void notesChanged();
    void errorChanged();
    void hasUnsavedChangesChanged();

private:
    void load();
    // Writes at once, after any write in flight; sets the error and unsaved state.
    bool save(const QList<Note>& notes);
    // Writes the current list on the worker; a newer list replaces one still waiting.
    void saveLater();
    void writeWaiting();
    void written(RevisionCounter::Revision revision, const QString& failure);
    QString saveErrorText(const QString& reason) const;
    void publish(QList<Note> notes);
    void setError(QString error);

    JsonDataFile m_file;
    bool m_createsPrivateFolder;
    std::shared_ptr<ClipboardWriter> m_clipboard;
    Clock& m_clock;
    QList<Note> m_notes;
    QString m_error;
    bool m_hasUnsavedChanges = false;
    bool m_canWrite = true;
    std::optional<QList<Note>> m_waiting; // the newest list not yet handed to the worker
    bool m_writing = false;
    RevisionCounter m_saves; // a write's outcome counts only while it is the newest
    SerialWorker m_saver{QStringLiteral("notes-save")};
};

// The document's form: a compact array of {"id", "title", "body", "updatedAt"}, ids upper-case.
Json notesToJson(const QList<NotesStore::Note>& notes);
// Strict: every key present with its type and a valid id, or JsonDecodeError.
QList<NotesStore::Note> notesFromJson(const Json& document);

} // namespace korvel
