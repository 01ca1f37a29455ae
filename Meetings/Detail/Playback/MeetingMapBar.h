#pragma once
// The meeting map's bar as one painted item: a rounded segment per chapter with its faint
// base fill and the speakers' stripes. It repaints when its meeting's timeline or its size
// changes, never on a playback clock tick.

#include "Meetings/Detail/Playback/MeetingMapGeometry.h"
#include "Meetings/Store/MeetingStore.h"

#include <QPointer>
#include <QQuickPaintedItem>

namespace korvel {

class MeetingMapBar : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MeetingStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QString meetingId READ meetingId WRITE setMeetingId NOTIFY meetingIdChanged)
    // Paints so far; tests count them.
    Q_PROPERTY(int paintCount READ paintCount NOTIFY painted)
public:
    explicit MeetingMapBar(QQuickItem* parent = nullptr);

    MeetingStore* store() const { return m_store; }
    void setStore(MeetingStore* store);
    QString meetingId() const;
    void setMeetingId(const QString& id);
    int paintCount() const { return m_paintCount; }

    // Draws the bar of `timeline` for `meeting` into a `size` area.
    static void paintBar(QPainter* painter, const QSizeF& size, const MeetingTimeline& timeline,
                         const MeetingRecord& meeting);

    void paint(QPainter* painter) override;

signals:
    void storeChanged();
    void meetingIdChanged();
    void painted();

private:
    void reload();

    QPointer<MeetingStore> m_store;
    QMetaObject::Connection m_recordsConnection;
    QUuid m_id;
    std::optional<MeetingRecord> m_meeting;
    MeetingTimeline m_timeline;
    int m_paintCount = 0;
};

} // namespace korvel
