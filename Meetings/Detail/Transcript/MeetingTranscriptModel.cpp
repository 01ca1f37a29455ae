/*
 * Shows a meeting's transcript as a list of turns, with the turn under the playhead marked.
 * Signals from the detail model and the playback focus lead to update, which takes a snapshot of
 * all that the rows depend on, compares it with the previous one and emits the narrowest change
 * that fits. The row data is read from that snapshot, so it changes only together with the model's
 * signals. Actions such as seeking, copying and correcting a spelling go out to the store, the
 * services or the detail model instead of editing rows.
 */
#include "Meetings/Detail/Transcript/MeetingTranscriptModel.h"

#include "Core/Text/DrawnText.h"
#include "Meetings/Detail/Common/MeetingDetailModel.h"
#include "Meetings/Detail/Common/MeetingDetailServices.h"
#include "Meetings/Detail/Playback/MeetingPlaybackRules.h"
#include "Meetings/Detail/Common/MeetingSpeakerColors.h"
#include "Meetings/Detail/Spelling/MeetingSpellingCorrection.h"
#include "Meetings/Model/MeetingTexts.h"

#include <QCoreApplication>

namespace korvel {

MeetingTranscriptModel::MeetingTranscriptModel(QObject* parent) : QAbstractListModel(parent) {}

void MeetingTranscriptModel::setDetail(MeetingDetailModel* detail)
{
    if (detail == m_detail)
        return;
    for (const auto& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_detail = detail;
    if (detail) {
        m_connections.append(connect(detail, &MeetingStoreView::changed, this, &MeetingTranscriptModel::update));
        m_connections.append(connect(detail, &MeetingStoreView::storeChanged, this, &MeetingTranscriptModel::watchFocus));
        m_connections.append(connect(detail, &MeetingDetailModel::showsOriginalTranscriptChanged, this,
                                     &MeetingTranscriptModel::update));
    }
    // The focus is connected and the rows are rebuilt before detailChanged goes out, so its
    // listeners find the model already on the new detail.
    watchFocus();
    update();
    emit detailChanged();
}

void MeetingTranscriptModel::watchFocus()
{
    // Runs on every change of detail or store. The old focus connection is dropped even when no
    // store follows, so a former store cannot trigger updates.
    disconnect(m_focusConnection);
    if (m_detail && m_detail->store())
        m_focusConnection = connect(&m_detail->store()->playback().playbackFocus(), &MeetingPlaybackFocus::segmentIDChanged, this,
                                    &MeetingTranscriptModel::update);
}

const MeetingRecord* MeetingTranscriptModel::meeting() const
{
    // A non-null result also means that the detail and its store exist, which is why callers
    // dereference both after checking only this.
    return m_detail && m_detail->store() ? m_detail->meeting() : nullptr;
}

void MeetingTranscriptModel::update()
{
    const MeetingRecord* shown = meeting();
    // Without a meeting the snapshot keeps its defaults, which have no turns, so the list empties.
    Source source;
    if (shown) {
        source.turns = meetingTranscriptTurns(*shown);
        source.speakers = shown->speakers;
        source.bookmarks = shown->bookmarks;
        source.hasAudio = meetingHasAudio(*shown);
        source.recording = m_detail->store()->recording().isRecording();
        source.showsOriginal = m_detail->showsOriginalTranscript();
        source.localeIdentifier = m_detail->store()->processing().localeIdentifier();
    }
    // The colors are part of the snapshot so that a change of color alone makes it differ and
    // redraws the rows.
    source.accent = m_accent;
    source.linkColor = m_linkColor;

    // The turn and segment under the playhead.
    std::optional<std::pair<QString, QString>> active;
    const MeetingTranscriptPlayback now = playback();
    for (const MeetingTranscriptTurn& turn : source.turns) {
        if (shown && meetingTurnIsActive(now, shown->id, turn)) {
            // The segment id is kept beside the turn id, because the playhead can move to another
            // segment within one turn and the text has to be redrawn then too. Dereferencing the
            // focus relies on meetingTurnIsActive being true only when a focus is set.
            active = std::pair(turn.id, *now.focusSegmentID);
            break;
        }
    }

    const auto ids = [](const QList<MeetingTranscriptTurn>& turns) {
        QStringList list;
        list.reserve(turns.size());
        for (const MeetingTranscriptTurn& turn : turns)
            list.append(turn.id);
        return list;
    };
    // Three cases, from widest to narrowest. Different turn ids, or the same ids in another order,
    // reset the model. Equal ids with other content refresh every row in place, which keeps the
    // view's rows. If just the playhead moved, say from row 4 to row 7, only those two rows are
    // refreshed.
    if (ids(source.turns) != ids(m_source.turns)) {
        // The snapshot may be replaced only between the begin and end calls, since views must not
        // see a new row count outside a reset.
        beginResetModel();
        m_source = std::move(source);
        m_active = active;
        endResetModel();
    } else if (!(source == m_source)) {
        m_source = std::move(source);
        m_active = active;
        if (!m_source.turns.isEmpty())
            emit dataChanged(index(0), index(int(m_source.turns.size()) - 1));
    } else if (active != m_active) {
        // The row that loses the mark needs a refresh as much as the one that gains it. A missing
        // side, as when playback starts or ends, gives row -1 and is skipped. The text role is
        // included because the active segment is part of the text style.
        const auto before = std::exchange(m_active, active);
        for (const auto& turn : {before, active}) {
            if (const int row = turn ? rowOf(turn->first) : -1; row >= 0)
                emit dataChanged(index(row), index(row), {ActiveRole, TextRole});
        }
    }
    // Sent even when no row signal was, because values outside the rows can change as well:
    // emptyText reads the record itself, and canPlay can change while the list has no turns.
    emit changed();
}

MeetingTranscriptPlayback MeetingTranscriptModel::playback() const
{
    MeetingTranscriptPlayback playback;
    const MeetingRecord* shown = meeting();
    if (!shown)
        return playback;
    MeetingStore* store = m_detail->store();
    playback.hasAudio = meetingHasAudio(*shown);
    playback.playingMeetingID = store->playback().playingMeetingID();
    playback.focusSegmentID = store->playback().playbackFocus().segmentID();
    return playback;
}

MeetingTurnTextStyle MeetingTranscriptModel::textStyle() const
{
    MeetingTurnTextStyle style;
    style.showsOriginal = m_source.showsOriginal;
    style.localeIdentifier = m_source.localeIdentifier;
    style.hasAudio = m_source.hasAudio;
    // Every row gets the same active segment id; no check is made here that the row contains it.
    if (m_active)
        style.activeSegmentID = m_active->second;
    style.accent = m_accent;
    style.linkColor = m_linkColor;
    return style;
}

int MeetingTranscriptModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat, so a valid parent, meaning a row, has no children.
    return parent.isValid() ? 0 : int(m_source.turns.size());
}

QVariant MeetingTranscriptModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_source.turns.size())
        return {};
    const MeetingTranscriptTurn& turn = m_source.turns.at(index.row());
    const auto speaker = std::find_if(m_source.speakers.cbegin(), m_source.speakers.cend(),
                                      [&](const MeetingSpeaker& candidate) { return candidate.id == turn.speakerID; });
    // Guards every dereference of speaker below. A turn without a speaker id, or with one missing
    // from the speaker list, shows as "Voice" with an empty id and an invalid color.
    const bool hasSpeaker = turn.speakerID && speaker != m_source.speakers.cend();
    switch (role) {
    case TurnIDRole:
        return turn.id;
    case HasSpeakerRole:
        return hasSpeaker;
    case SpeakerIDRole:
        return hasSpeaker ? speaker->id : QString();
    case SpeakerNameRole:
        return hasSpeaker ? drawnText(speaker->displayName()) : QCoreApplication::translate("MeetingTranscript", "Voice");
    case SpeakerColorRole:
        return hasSpeaker ? meetingSpeakerColor(speaker->id, m_source.speakers) : QColor();
    case MarkedRole:
        return meetingTurnIsMarked(turn, m_source.bookmarks);
    case ActiveRole:
        return m_active && m_active->first == turn.id;
    case TimeTextRole:
        return meetingDurationText(turn.start);
    case PlayLabelRole:
        return QCoreApplication::translate("MeetingTranscript", "Play passage at %1").arg(meetingDurationText(turn.start));
    case TextRole:
        return turnText(index.row());
    default:
        return {};
    }
}

QHash<int, QByteArray> MeetingTranscriptModel::roleNames() const
{
    return {{TurnIDRole, "turnId"},           {HasSpeakerRole, "hasSpeaker"}, {SpeakerIDRole, "speakerId"},
            {SpeakerNameRole, "speakerName"}, {SpeakerColorRole, "speakerColor"}, {MarkedRole, "marked"},
            {ActiveRole, "active"},           {TimeTextRole, "timeText"},     {PlayLabelRole, "playLabel"},
            {TextRole, "turnText"}};
}

QString MeetingTranscriptModel::turnText(int row) const
{
    if (row < 0 || row >= m_source.turns.size())
        return {};
    return meetingTurnText(m_source.turns.at(row), textStyle());
}

QString MeetingTranscriptModel::emptyText() const
{
    const MeetingRecord* shown = meeting();
    // Empty both without a meeting and when the transcript has segments, so a caller can tell from
    // the text alone whether to show a placeholder.
    return shown && shown->transcript.isEmpty() ? meetingTranscriptEmptyText(*shown) : QString();
}

bool MeetingTranscriptModel::showsOriginal() const { return m_detail && m_detail->showsOriginalTranscript(); }

void MeetingTranscriptModel::setShowsOriginal(bool shows)
{
    // The choice is stored in the detail model, whose change signal calls update; nothing is
    // redrawn directly here.
    if (m_detail)
        m_detail->setShowsOriginalTranscript(shows);
}

bool MeetingTranscriptModel::hasAudio() const { return m_source.hasAudio; }

// Playback is blocked during a recording. Both values come from the last snapshot, so they match
// what the rows were built with.
bool MeetingTranscriptModel::canPlay() const { return m_source.hasAudio && !m_source.recording; }

void MeetingTranscriptModel::setAccent(const QColor& accent)
{
    // Setting the same color again stops here, which avoids rebuilding the snapshot for nothing.
    if (accent == m_accent)
        return;
    m_accent = accent;
    update();
}

void MeetingTranscriptModel::setLinkColor(const QColor& color)
{
    if (color == m_linkColor)
        return;
    m_linkColor = color;
    update();
}

bool MeetingTranscriptModel::activateLink(const QString& link)
{
    const MeetingRecord* shown = meeting();
    if (!shown)
        return false;
    const MeetingSegmentLinkOutcome outcome =
        meetingSegmentLinkOutcome(link, *shown, m_detail->store()->recording().isRecording());
    // The seek and the return value are separate: playback moves only if the outcome has a target,
    // while the caller learns whether the link was handled.
    if (outcome.seekTo)
        m_detail->store()->playback().seek(*shown, *outcome.seekTo, true);
    return outcome.handled;
}

void MeetingTranscriptModel::play(int row)
{
    const MeetingRecord* shown = meeting();
    // The row is checked against the snapshot because callers pass it in from outside and the list
    // may have shrunk since.
    if (shown && row >= 0 && row < m_source.turns.size() && canPlay())
        m_detail->store()->playback().seek(*shown, m_source.turns.at(row).start, true);
}

void MeetingTranscriptModel::copyPassage(int row)
{
    if (row < 0 || row >= m_source.turns.size() || !m_detail || !m_detail->services())
        return;
    // Uses the same style as the drawn row, so the choice between original and corrected text is
    // passed on to the copy.
    const QString text = meetingTurnPlainText(m_source.turns.at(row), textStyle());
    m_detail->services()->clipboard().write({{kPlainTextMimeType, text.toUtf8()}});
}

QStringList MeetingTranscriptModel::suggestions(int row) const
{
    if (row < 0 || row >= m_source.turns.size())
        return {};
    QStringList texts;
    for (const MeetingTranscriptSegment& segment : m_source.turns.at(row).segments)
        texts.append(drawnText(segment.text)); // the form lists the words the row shows
    return MeetingSpellingCorrection::words(texts);
}

void MeetingTranscriptModel::beginSpelling(int row)
{
    // The turn's id is stored rather than its row, because a reset can give the turn another row
    // while the form is open.
    if (m_detail && row >= 0 && row < m_source.turns.size())
        m_detail->setSpellingTurnID(m_source.turns.at(row).id);
}

void MeetingTranscriptModel::saveSpelling(const QString& heard, const QString& term, bool remember)
{
    if (!m_detail)
        return;
    if (const MeetingRecord* shown = meeting())
        m_detail->store()->list().correctSpelling(shown->id, heard, term, remember);
    // The form is closed even if the meeting has gone and nothing was saved.
    m_detail->setSpellingTurnID({});
}

void MeetingTranscriptModel::cancelSpelling()
{
    if (m_detail)
        m_detail->setSpellingTurnID({});
}

// Searches the snapshot from the top and returns -1 for an unknown id, which update relies on to
// skip the signal.
int MeetingTranscriptModel::rowOf(const QString& turnID) const
{
    for (int row = 0; row < m_source.turns.size(); ++row) {
        if (m_source.turns.at(row).id == turnID)
            return row;
    }
    return -1;
}

} // namespace korvel

#include "moc_MeetingTranscriptModel.cpp"
