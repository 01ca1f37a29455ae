#pragma once
// The library's list: the store's notes that match the search text, in the store's order,
// with the texts a row shows, and the library's header and empty-state texts.

#include "Modules/Notes/NotesStore.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace korvel {

class NotesLibraryModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(NotesStore* store READ store WRITE setStore NOTIFY storeChanged)
    // The search text as typed.
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(QString countLine READ countLine NOTIFY countLineChanged)
    Q_PROPERTY(QString emptyHeadline READ emptyHeadline NOTIFY queryChanged)
    Q_PROPERTY(QString emptyLine READ emptyLine NOTIFY queryChanged)
public:
    enum Role { NoteIdRole = Qt::UserRole + 1, DisplayTitleRole, PreviewRole, DateTextRole };

    explicit NotesLibraryModel(QObject* parent = nullptr);

    NotesStore* store() const { return m_store; }
    void setStore(NotesStore* store);
    const QString& query() const { return m_query; }
    void setQuery(const QString& query);
    int count() const { return int(m_matches.size()); }
    QString countLine() const;
    QString emptyHeadline() const;
    QString emptyLine() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void storeChanged();
    void queryChanged();
    void countChanged();
    void countLineChanged();

private:
    void rebuild();

    QPointer<NotesStore> m_store;
    QString m_query;
    QList<NotesStore::Note> m_matches;
};

} // namespace korvel
