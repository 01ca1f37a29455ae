/*
 * Paints one meeting's timeline as a bar and keeps it in step with the store. Setting the store or
 * the id, or a change in the store's records, leads to `reload`, which copies the matching record,
 * derives its timeline and asks for a repaint. `paint` then draws from those copies alone and
 * never reads the store. The drawing itself is in the static `paintBar`, which works with any
 * painter and needs no item.
 */
#include "Meetings/Detail/Playback/MeetingMapBar.h"

#include "Meetings/Detail/Common/MeetingSpeakerColors.h"
#include "Meetings/Views/MeetingStoreView.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace korvel {

MeetingMapBar::MeetingMapBar(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void MeetingMapBar::setStore(MeetingStore* store)
{
    if (store == m_store)
        return;
    // Without this, a replaced store would go on triggering reloads of this item. On the first
    // call the connection is still empty and this does nothing.
    disconnect(m_recordsConnection);
    m_store = store;
    if (store)
        m_recordsConnection = connect(&store->list(), &MeetingList::recordsChanged, this, &MeetingMapBar::reload);
    emit storeChanged();
    reload();
}

QString MeetingMapBar::meetingId() const { return meetingIDText(m_id); }

void MeetingMapBar::setMeetingId(const QString& id)
{
    // Ids are compared after parsing, so another spelling of the same id causes neither a signal
    // nor a reload.
    const QUuid parsed = meetingIDFromText(id);
    if (parsed == m_id)
        return;
    m_id = parsed;
    emit meetingIdChanged();
    reload();
}

void MeetingMapBar::reload()
{
    std::optional<MeetingRecord> found;
    if (m_store) {
        for (const MeetingRecord& record : m_store->list().records()) {
            if (record.id == m_id)
                found = record;
        }
    }
    // The whole record is compared, so changes to other meetings stop here without a new timeline
    // or repaint. A meeting that has left the store differs from the copy held and clears the bar.
    if (found == m_meeting)
        return;
    m_meeting = std::move(found);
    // Built from the member, because `found` has just been moved from.
    m_timeline = m_meeting ? meetingTimeline(*m_meeting) : MeetingTimeline{};
    update();
}

void MeetingMapBar::paint(QPainter* painter)
{
    // Counts a paint even when there is no meeting to draw.
    ++m_paintCount;
    if (m_meeting)
        paintBar(painter, size(), m_timeline, *m_meeting);
    emit painted();
}

void MeetingMapBar::paintBar(QPainter* painter, const QSizeF& size, const MeetingTimeline& timeline,
                             const MeetingRecord& meeting)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    // One colour per distinct speaker, looked up once per paint.
    QHash<QString, QColor> colors;
    QColor unnamed;
    for (const auto& speaker : meetingMapSpeakers(timeline)) {
        QColor color = meetingSpeakerColor(speaker, meeting.speakers);
        // Only stripes with a speaker id are dimmed to 80% of their opacity; the colour for spans
        // without one is kept as it comes.
        if (speaker) {
            color.setAlphaF(color.alphaF() * 0.8f);
            colors.insert(*speaker, color);
        } else {
            unnamed = color;
        }
    }
    const QColor base = QColor::fromRgbF(1, 1, 1, 0.07f);
    for (const MeetingMapSegment& segment : meetingMapSegments(timeline, size.width())) {
        QPainterPath shape;
        shape.setFillRule(Qt::WindingFill);
        shape.addRoundedRect(QRectF(segment.x0, 0, segment.x1 - segment.x0, size.height()), kMeetingMapSegmentRadius,
                             kMeetingMapSegmentRadius);
        // The saved state brings back the painter's former clip after each segment, so none is
        // left behind for the caller.
        painter->save();
        painter->setClipPath(shape);
        // Lies under the stripes and stays visible wherever nobody speaks.
        painter->fillRect(QRectF(segment.x0, 0, segment.x1 - segment.x0, size.height()), base);
        // Stripes are at least a point wide and meet edge to edge, so they fill whole device
        // pixels without antialiasing, which is several times faster with thousands of them;
        // the rounded clip still smooths the segment's ends.
        painter->setRenderHint(QPainter::Antialiasing, false);
        // Stripes go down in span order, so where two overlap the later one is on top. Each id is
        // in `colors`, since both were gathered from the same timeline's spans.
        for (const MeetingMapStripe& stripe : segment.stripes) {
            painter->fillRect(QRectF(stripe.x0, 0, stripe.x1 - stripe.x0, size.height()),
                              stripe.speakerID ? colors.value(*stripe.speakerID) : unnamed);
        }
        painter->restore();
        painter->setRenderHint(QPainter::Antialiasing);
    }
}

} // namespace korvel

#include "moc_MeetingMapBar.cpp"
