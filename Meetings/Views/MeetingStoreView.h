#pragma once
// The base of the meeting views' models: holds the meeting store a view binds to and
// announces `changed()` whenever one of the store's values may have changed, so every
// property of the model is read again.

#include "Meetings/Store/MeetingStore.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QUuid>

namespace korvel {

class MeetingStoreView : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(MeetingStore* store READ store WRITE setStore NOTIFY storeChanged)
public:
    using QObject::QObject;

    void setStore(MeetingStore* store);
    MeetingStore* store() const { return m_store; }

signals:
    void storeChanged();
    void changed();

protected:
    // The store's record with this id; nullptr without a store or such a record.
    const MeetingRecord* record(const QUuid& id) const;
    // Called after the store changed and before `changed()`.
    virtual void updateFromStore() {}

private:
    QPointer<MeetingStore> m_store;
    QList<QMetaObject::Connection> m_connections;
};

// A store view of one meeting, the store's record with `meetingId`.
class MeetingRecordView : public MeetingStoreView {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString meetingId READ meetingId WRITE setMeetingId NOTIFY changed)
public:
    using MeetingStoreView::MeetingStoreView;

    QString meetingId() const;
    void setMeetingId(const QString& id);

protected:
    // The meeting; nullptr while the store has no record with its id.
    const MeetingRecord* meeting() const { return record(m_id); }
    const QUuid& id() const { return m_id; }

private:
    QUuid m_id;
};

// A QML id text of a meeting ("{…}" without braces), and back.
QString meetingIDText(const QUuid& id);
QUuid meetingIDFromText(const QString& text);

} // namespace korvel
