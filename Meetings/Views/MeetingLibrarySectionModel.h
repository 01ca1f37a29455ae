#pragma once
// The meetings tab's model (`MeetingLibrarySectionModel`): the expanded row and its rules,
// the header and record button, the error line, the lazy list's rows, and the two actions
// (record a meeting without an event, open the meeting search).

#include "Core/KeyedListModel.h"
#include "Meetings/Views/MeetingListRules.h"
#include "Meetings/Views/MeetingStoreView.h"

#include <QUuid>

namespace korvel {

// The ids of the store's records in library order, for a lazy list; meetings added, removed
// or moved keep the other rows' delegates.
class MeetingLibraryRows final : public KeyedListModel<QUuid, QUuid> {
    Q_OBJECT
public:
    enum Role { meetingIdRole = Qt::UserRole + 1 };
    explicit MeetingLibraryRows(QObject* parent = nullptr) : KeyedListModel(parent) {}

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override { return {{meetingIdRole, "meetingId"}}; }
    void update(const QList<QUuid>& ids) { setRows(std::vector<QUuid>(ids.begin(), ids.end())); }
    QList<QUuid> ids() const { return QList<QUuid>(rows().begin(), rows().end()); }

protected:
    QUuid keyOf(const QUuid& id) const override { return id; }
};

class MeetingLibrarySectionModel : public MeetingStoreView {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString selectedId READ selectedId NOTIFY selectionChanged)
    Q_PROPERTY(QString activeId READ activeId NOTIFY changed)
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    Q_PROPERTY(bool isStarting READ isStarting NOTIFY changed)
    Q_PROPERTY(QString recordTitle READ recordTitle NOTIFY changed)
    Q_PROPERTY(bool canRecord READ canRecord NOTIFY changed)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QAbstractItemModel* rows READ rows CONSTANT)
public:
    explicit MeetingLibrarySectionModel(QObject* parent = nullptr);

    QString selectedId() const;
    QString activeId() const;
    QString countText() const;
    bool isStarting() const;
    QString recordTitle() const;
    bool canRecord() const;
    bool isEmpty() const;
    QString errorText() const;
    QAbstractItemModel* rows() { return &m_rows; }

    // The section is on screen: the running recording's row opens.
    Q_INVOKABLE void appeared();
    // A row's open action.
    Q_INVOKABLE void open(const QString& meetingId);
    // Starts a meeting that belongs to no calendar event.
    Q_INVOKABLE void record();
    // Asks for the meeting search window.
    Q_INVOKABLE void searchAll();

signals:
    void selectionChanged();

protected:
    void updateFromStore() override;

private:
    void setSelection(const std::optional<QUuid>& before);
    QList<QUuid> recordIDs() const;

    MeetingLibraryRows m_rows;
    MeetingLibrarySelection m_selection;
};

} // namespace korvel
