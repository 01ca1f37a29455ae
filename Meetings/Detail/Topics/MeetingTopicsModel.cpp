/*
 * Feeds the topic cards of the notes and passes open and close requests to the detail model.
 * Changes in the record, the playback or the toggled topics all end in cardsChanged, whose first
 * listener rebuilds the rows. The open state is not kept here: toggle and toggleAll flip ids in
 * the detail model, and its signal leads back to the rebuild. Without a detail model the cards
 * show their default state and toggling does nothing.
 */
#include "Meetings/Detail/Topics/MeetingTopicsModel.h"

#include "Core/Text/DrawnText.h"
#include "Meetings/Detail/Topics/MeetingTopicChapters.h"

#include <QVariantMap>

namespace korvel {

MeetingTopicsModel::MeetingTopicsModel(QObject* parent) : MeetingRecordView(parent)
{
    // Slots run in the order they were connected, so connecting this one in the constructor means
    // the rows are already new when outside listeners of cardsChanged run.
    connect(this, &MeetingTopicsModel::cardsChanged, this, &MeetingTopicsModel::refreshCards);
    connect(this, &MeetingStoreView::storeChanged, this, &MeetingTopicsModel::watch);
    connect(this, &MeetingStoreView::changed, this, &MeetingTopicsModel::cardsChanged);
}

void MeetingTopicsModel::watch()
{
    // The old store's playback connections must go first, or it would keep triggering rebuilds
    // here after a switch to another store.
    for (const auto& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    if (MeetingStore* watched = store()) {
        m_connections.append(connect(&watched->playback(), &MeetingPlaybackControl::isPlayingChanged, this, &MeetingTopicsModel::cardsChanged));
        m_connections.append(
            connect(&watched->playback(), &MeetingPlaybackControl::playingMeetingIDChanged, this, &MeetingTopicsModel::cardsChanged));
        m_connections.append(connect(&watched->playback().playbackFocus(), &MeetingPlaybackFocus::segmentIDChanged, this,
                                     &MeetingTopicsModel::cardsChanged));
    }
}

void MeetingTopicsModel::setDetail(MeetingDetailModel* detail)
{
    if (detail == m_detail)
        return;
    // Disconnecting a handle that was never connected is harmless, so the first call needs no
    // special case.
    disconnect(m_detailConnection);
    m_detail = detail;
    if (detail)
        m_detailConnection =
            connect(detail, &MeetingDetailModel::toggledTopicsChanged, this, &MeetingTopicsModel::cardsChanged);
    emit detailChanged();
    emit cardsChanged();
}

QList<MeetingNoteSection> MeetingTopicsModel::sections() const
{
    QList<MeetingNoteSection> list;
    if (meeting() && meeting()->summary) {
        for (const MeetingNoteSection& section : meeting()->summary->sections) {
            // Dropping sections without points also affects the default open state, which depends
            // on the number of sections returned here. Of five sections with three empty, two
            // remain, and both start open.
            if (!section.points.isEmpty())
                list.append(section);
        }
    }
    return list;
}

QSet<QString> MeetingTopicsModel::toggled() const
{
    if (!m_detail)
        return {};
    const QStringList ids = m_detail->toggledTopics();
    return QSet<QString>(ids.cbegin(), ids.cend());
}

void MeetingTopicsModel::refreshCards()
{
    std::vector<QVariantMap> list;
    if (!meeting()) {
        m_cards.setRows({});
        return;
    }
    const QList<MeetingNoteSection> shown = sections();
    // The player may be sounding another meeting, so its meeting id has to match before any card
    // counts as playing. The store can be dereferenced because the meeting check above has passed.
    const bool playing = store()->playback().isPlaying() && store()->playback().playingMeetingID() == id();
    const auto cards =
        meetingTopicCards(*meeting(), shown, meetingTimeline(*meeting()), toggled(), playing,
                          store()->playback().playbackFocus().segmentID());
    // Indexed by the value of MeetingTopicBadge, so the order must match the enum; a new badge
    // needs its name at the same position.
    static const char* const badges[] = {"bookmark", "number", "untimed"};
    for (qsizetype i = 0; i < cards.size(); ++i) {
        const MeetingTopicCard& card = cards[i];
        QVariantList points;
        // The card and the section share an index because meetingTopicCards returns one card per
        // section in the same order. Filtering cards there would attach points to the wrong card.
        for (const MeetingInsight& point : shown[i].points)
            points.append(QVariantMap{{QStringLiteral("text"), drawnText(point.text)},
                                      {QStringLiteral("segmentIDs"), point.segmentIDs}});
        list.push_back(QVariantMap{{QStringLiteral("sectionID"), card.sectionID},
                                   {QStringLiteral("title"), drawnText(card.title)},
                                   {QStringLiteral("badge"), QString::fromLatin1(badges[int(card.badge)])},
                                   {QStringLiteral("number"), card.number},
                                   {QStringLiteral("detail"), drawnText(card.detail)},
                                   {QStringLiteral("isOpen"), card.isOpen},
                                   {QStringLiteral("isPlaying"), card.isPlaying},
                                   {QStringLiteral("points"), points}});
    }
    m_cards.setRows(std::move(list));
}

QString MeetingTopicsModel::toggleAllTitle() const { return meetingTopicsToggleAllTitle(sections(), toggled()); }

void MeetingTopicsModel::toggle(const QString& sectionID)
{
    if (m_detail)
        m_detail->toggleTopic(sectionID);
}

void MeetingTopicsModel::toggleAll()
{
    if (!m_detail)
        return;
    // This is a copy, so the flips below do not disturb the loops even though the detail model's
    // set changes with them. With three sections and a and b toggled open, the wanted set is a, b
    // and c, and only c is flipped.
    const QSet<QString> current = toggled();
    const QSet<QString> wanted = meetingTopicsAfterToggleAll(sections(), current);
    // The detail state flips one id at a time: flip those that differ.
    for (const QString& id : current)
        if (!wanted.contains(id))
            m_detail->toggleTopic(id);
    for (const QString& id : wanted)
        if (!current.contains(id))
            m_detail->toggleTopic(id);
}

} // namespace korvel

#include "moc_MeetingTopicsModel.cpp"
