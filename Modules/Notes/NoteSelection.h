#pragma once
// The note the editor shows: the store's note with `noteId`, followed through the store's
// changes. When the note is gone, `exists` turns false and the library shows again.

#include "Modules/Notes/NotesStore.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace korvel {

class NoteSelection : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(NotesStore* store READ store WRITE setStore NOTIFY storeChanged)
    // The open note's id as chosen; empty for none.
    Q_PROPERTY(QString noteId READ noteId WRITE setNoteId NOTIFY noteIdChanged)
    Q_PROPERTY(bool exists READ exists NOTIFY noteChanged)
    // The id while the note exists, else empty: what the rail's scroll view watches.
    Q_PROPERTY(QString openNoteId READ openNoteId NOTIFY noteChanged)
    Q_PROPERTY(QString title READ title NOTIFY noteChanged)
    Q_PROPERTY(QString body READ body NOTIFY noteChanged)
    Q_PROPERTY(QString saveState READ saveState NOTIFY saveStateChanged)
public:
    explicit NoteSelection(QObject* parent = nullptr);

    NotesStore* store() const { return m_store; }
    void setStore(NotesStore* store);
    const QString& noteId() const { return m_noteId; }
    void setNoteId(const QString& id);
    bool exists() const { return m_exists; }
    QString openNoteId() const { return m_exists ? m_noteId : QString(); }
    const QString& title() const { return m_title; }
    const QString& body() const { return m_body; }
    QString saveState() const;

    // Edits of the open note, one call per change of the text.
    Q_INVOKABLE void setTitle(const QString& title);
    Q_INVOKABLE void setBody(const QString& body);
    Q_INVOKABLE void copy() const;

signals:
    void storeChanged();
    void noteIdChanged();
    void noteChanged();
    void saveStateChanged();

private:
    void refresh();

    QPointer<NotesStore> m_store;
    QString m_noteId;
    bool m_exists = false;
    QString m_title;
    QString m_body;
};

} // namespace korvel
