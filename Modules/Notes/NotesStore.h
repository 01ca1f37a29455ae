#pragma once
// The quick notes: a flat list of plain-text notes, newest first, kept whole in one JSON
// document ("notes.json") that is rewritten after every change. A document that fails to
// load makes the store read-only for the run, so it is never overwritten. Used on the main
// thread; nothing here waits on the disk there. The store's worker owns the document: it
// reads it (removing first the temporaries a cut-off write left beside it), and takes every
// change in the order it was made, applies it to the list as read and writes the result, so
// that a change made before the list has loaded never writes over the notes on disk. The main thread shows a change at once; a new note or a deletion whose
// write fails is taken back. Of a burst of edits only the newest is written.

#include "Core/Clock.h"
#include "Core/ReferenceDate.h"
#include "Core/Revision.h"
#include "Core/SerialWorker.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <deque>
#include <memory>
#include <optional>

namespace korvel {

class ClipboardWriter;

class NotesStore : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The model owns the one notes store.")
    Q_PROPERTY(int noteCount READ noteCount NOTIFY notesChanged)
    // The document is still being read: the list is not yet the notes on disk.
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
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
    // the first save creates. Starts reading it on the worker; never throws. `clipboard`
    // receives copied notes.
    explicit NotesStore(std::optional<QString> filePath = std::nullopt,
                        std::shared_ptr<ClipboardWriter> clipboard = nullptr, Clock& clock = SystemClock::shared(),
                        QObject* parent = nullptr);
    // Lets the read and every write asked for finish: the last change made is on disk.
    ~NotesStore() override;

    const QList<Note>& notes() const { return m_notes; }
    int noteCount() const { return int(m_notes.size()); }
    bool isLoading() const { return m_isLoading; }
    // The document has loaded and no write is waiting or running.
    bool isIdle() const { return !m_isLoading && m_pending.empty(); }
    const QString& error() const { return m_error; }
    bool hasUnsavedChanges() const { return m_hasUnsavedChanges; }
    void setHasUnsavedChanges(bool value);
    const QString& filePath() const { return m_path; }
    // The note with this id, or none.
    const Note* note(const QUuid& id) const;

    // The new note's id, first in the list at once; none when the store is read-only. When its
    // write fails the note leaves the list again and the error says why.
    std::optional<QUuid> create();
    // Sets the given fields and the time, moves the note by its time and saves on the worker;
    // the edit stays shown when the save fails, with hasUnsavedChanges set and the error.
    void update(const QUuid& id, const std::optional<QString>& title, const std::optional<QString>& body);
    // Saves the list without the note (also when no note has the id), which leaves the list at
    // once; when the write fails it comes back and the error says why.
    void remove(const QUuid& id);
    // Writes the list again; hasUnsavedChanges follows the outcome.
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
    void isLoadingChanged();
    void errorChanged();
    void hasUnsavedChangesChanged();

private:
    // One change of the list: made on the main thread at once, and on the worker in order.
    struct Change {
        enum class Kind { create, edit, remove, rewrite };
        Kind kind = Kind::rewrite;
        Note note = {}; // create: the new note; edit: the id, the fields given and the time; remove: the id
        bool setsTitle = false;
        bool setsBody = false;
        RevisionCounter::Revision revision = 0;
    };
    // What the worker hands back for a change.
    struct Written {
        RevisionCounter::Revision revision = 0;
        QString failure;                 // why the write failed; empty when it succeeded or was not made
        bool unsaved = false;            // edits in the list are not on disk
        std::optional<QList<Note>> list; // the worker's list, when a change was taken back
    };
    struct Loaded {
        QList<Note> notes;
        QString error; // why the document could not be read; empty when it was, or is missing
    };
    static void apply(QList<Note>& notes, const Change& change);
    void startLoading();
    void loaded(Loaded read);
    // Applies `change` here and posts it to the worker.
    void post(Change change);
    Written write(const Change& change);
    void written(Outcome<Written> outcome);
    // The worker's list with the changes it has not answered yet.
    void showWorkerList(QList<Note> list);
    QString saveErrorText(const QString& reason) const;
    void publish(QList<Note> notes);
    void setError(QString error);

    QString m_path;
    bool m_createsPrivateFolder;
    std::shared_ptr<ClipboardWriter> m_clipboard;
    Clock& m_clock;
    QList<Note> m_notes;
    QString m_error;
    bool m_hasUnsavedChanges = false;
    bool m_isLoading = true;
    bool m_canWrite = true;
    std::deque<Change> m_pending; // posted, not yet answered
    // Only the newest change's answer sets the error and unsaved state; the worker skips
    // writing an edit a newer change writes too.
    LatestRequest m_changes;
    // Only the worker touches these; it ends before they go.
    QList<Note> m_document;
    bool m_documentWritable = false;
    bool m_documentUnsaved = false;
    SerialWorker m_worker{QStringLiteral("notes")};
};

// The document's form: a compact array of {"id", "title", "body", "updatedAt"}, ids upper-case.
Json notesToJson(const QList<NotesStore::Note>& notes);
// Strict: every key present with its type and a valid id, or JsonDecodeError.
QList<NotesStore::Note> notesFromJson(const Json& document);

} // namespace korvel
