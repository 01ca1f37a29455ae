/*
 * Turns the feed's lines and status into rows, texts and sizes for the view. Each linesChanged
 * rebuilds the whole list of turns, and setTurns compares it with the old rows so that the view
 * sees removals, changes and insertions. Status texts are worked out from the feed on each call;
 * without a feed the status is off and the list empty. Separately, scrolled and followAgain decide
 * whether the view keeps to the newest text.
 */
#include "Meetings/LiveTranscript/MeetingLiveTranscriptPresenter.h"

#include "Core/FollowedObject.h"

#include <algorithm>
#include <cmath>

namespace korvel {

namespace {

// Whether `b` begins with the ids of `a` from `from` on, `count` of them. The last turn of `a`
// may have a new id: its first line turned from volatile to final.
bool sameIds(const std::vector<MeetingLiveTranscriptTurn>& a, std::size_t from,
             const std::vector<MeetingLiveTranscriptTurn>& b, std::size_t count)
{
    // With three old turns, from 1 and count 2 reach the end, so only one id is compared; a count
    // of 1 there compares none and matches. A count of 0 would wrap around, so the caller tests
    // for it first.
    const std::size_t compared = from + count == a.size() ? count - 1 : count;
    for (std::size_t i = 0; i < compared; ++i) {
        if (a[from + i].id != b[i].id)
            return false;
    }
    return true;
}

} // namespace

// MARK: turns

int MeetingLiveTranscriptTurnModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_turns.size());
}

QVariant MeetingLiveTranscriptTurnModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const MeetingLiveTranscriptTurn& turn = m_turns[std::size_t(index.row())];
    switch (role) {
    case TurnIdRole:
        return turn.id;
    case SpeakerRole:
        return liveTranscriptText::speakerLabel(turn.track);
    case IsYouRole:
        return turn.track == MeetingAudioTrack::microphone;
    case TextRole:
        return turn.text;
    case VolatileTextRole:
        return turn.volatileText;
    default:
        return {};
    }
}

QHash<int, QByteArray> MeetingLiveTranscriptTurnModel::roleNames() const
{
    return {{TurnIdRole, "turnId"},
            {SpeakerRole, "speaker"},
            {IsYouRole, "isYou"},
            {TextRole, "text"},
            {VolatileTextRole, "volatileText"}};
}

// Old rows A, B, C and new turns B, C, D: at dropped 0, A differs from B; at dropped 1 two turns
// are kept, so row 0 goes, changed rows are reported and D is inserted as row 2. Each insertion or
// removal stands between its begin and end call, as Qt's views require.
void MeetingLiveTranscriptTurnModel::setTurns(std::vector<MeetingLiveTranscriptTurn> turns)
{
    // The kept turns: a run of the old rows, starting at `dropped`, whose ids begin the new list.
    std::size_t dropped = 0;
    std::size_t kept = 0;
    for (; dropped <= m_turns.size(); ++dropped) {
        kept = std::min(m_turns.size() - dropped, turns.size());
        if (kept == 0 || sameIds(m_turns, dropped, turns, kept))
            break;
    }
    if (kept == 0 && !m_turns.empty() && !turns.empty()) {
        beginResetModel();
        m_turns = std::move(turns);
        endResetModel();
        return;
    }
    if (dropped > 0) {
        beginRemoveRows({}, 0, int(dropped) - 1);
        m_turns.erase(m_turns.begin(), m_turns.begin() + std::ptrdiff_t(dropped));
        endRemoveRows();
    }
    // An empty new list keeps nothing, so this removes every row.
    if (m_turns.size() > kept) {
        beginRemoveRows({}, int(kept), int(m_turns.size()) - 1);
        m_turns.resize(kept);
        endRemoveRows();
    }
    for (std::size_t i = 0; i < kept; ++i) {
        // The whole turn is compared, so a last turn whose id changed is updated in place.
        if (!(m_turns[i] == turns[i])) {
            m_turns[i] = turns[i];
            emit dataChanged(index(int(i)), index(int(i)));
        }
    }
    if (turns.size() > kept) {
        beginInsertRows({}, int(kept), int(turns.size()) - 1);
        m_turns.insert(m_turns.end(), turns.begin() + std::ptrdiff_t(kept), turns.end());
        endInsertRows();
    }
}

// MARK: presenter

MeetingLiveTranscriptPresenter::MeetingLiveTranscriptPresenter(QObject* parent) : QObject(parent) {}

void MeetingLiveTranscriptPresenter::setFeed(MeetingLiveTranscriptFeed* feed)
{
    if (!replaceFollowed(m_feed, feed, this))
        return;
    if (m_feed) {
        connect(m_feed, &MeetingLiveTranscriptFeed::statusChanged, this, &MeetingLiveTranscriptPresenter::statusChanged);
        connect(m_feed, &MeetingLiveTranscriptFeed::linesChanged, this, &MeetingLiveTranscriptPresenter::updateTurns);
        // QObject emits destroyed from its own destructor, when the feed's lines and status are
        // already gone. The pointer is therefore cleared first, and the refresh below reads the
        // values for no feed.
        connect(m_feed, &QObject::destroyed, this, [this] {
            m_feed = nullptr;
            updateTurns();
            emit statusChanged();
        });
    }
    emit feedChanged();
    emit statusChanged();
    updateTurns();
}

MeetingLiveTranscriptStatus MeetingLiveTranscriptPresenter::status() const
{
    return m_feed ? m_feed->status() : MeetingLiveTranscriptStatus::off();
}

bool MeetingLiveTranscriptPresenter::shown() const { return status().kind != MeetingLiveTranscriptStatus::Kind::off; }
QString MeetingLiveTranscriptPresenter::headerStatus() const { return liveTranscriptText::headerStatus(status()); }
QString MeetingLiveTranscriptPresenter::message() const { return liveTranscriptText::message(status()); }

void MeetingLiveTranscriptPresenter::updateTurns()
{
    m_turns.setTurns(m_feed ? liveTranscriptText::turns(m_feed->lines(), kTurnLimit)
                            : std::vector<MeetingLiveTranscriptTurn>{});
    emit turnsChanged();
}

QString MeetingLiveTranscriptPresenter::lastTurnKey() const
{
    // The separators keep a word's move visible: text "ab" without volatile text and text "a" with
    // volatile "b" would otherwise give the same key.
    const auto& turns = m_turns.turns();
    if (turns.empty())
        return {};
    const MeetingLiveTranscriptTurn& last = turns.back();
    return last.id + QChar(0x1f) + last.text + QChar(0x1f) + last.volatileText;
}

QString MeetingLiveTranscriptPresenter::title() const { return tr("LIVE TRANSCRIPT"); }
QString MeetingLiveTranscriptPresenter::help() const
{
    return tr("Transcribed on this computer as you record. The saved transcript is prepared from the full recording "
              "after you stop.");
}
QString MeetingLiveTranscriptPresenter::latestLabel() const { return tr("Latest"); }
QString MeetingLiveTranscriptPresenter::latestAccessibleName() const { return tr("Show latest live transcript"); }

void MeetingLiveTranscriptPresenter::scrolled(double visibleBottom, double contentHeight)
{
    const bool atBottom = visibleBottom >= contentHeight - kBottomTolerance;
    // New text makes the content taller and leaves the visible bottom short of the end, which must
    // not count as the user scrolling away. Only a report at a nearly unchanged height decides;
    // the height is stored either way, so the next report is measured against it.
    if (std::abs(contentHeight - m_contentHeight) < kOwnScrollChange)
        setFollowing(atBottom);
    m_contentHeight = contentHeight;
}

// Sets the flag only; a later report at a steady height away from the bottom clears it again.
void MeetingLiveTranscriptPresenter::followAgain() { setFollowing(true); }

void MeetingLiveTranscriptPresenter::setFollowing(bool following)
{
    if (following == m_isFollowing)
        return;
    m_isFollowing = following;
    emit isFollowingChanged();
}

double MeetingLiveTranscriptPresenter::areaHeight(double contentHeight) const
{
    return std::clamp(contentHeight, kMinimumAreaHeight, kMaximumAreaHeight);
}

double MeetingLiveTranscriptPresenter::fadeHeight(double contentHeight, bool reducesTransparency) const
{
    // Content exactly as tall as the maximum still fits, so it gets no fade.
    return contentHeight > kMaximumAreaHeight && !reducesTransparency ? kFadeHeight : 0;
}

QString MeetingLiveTranscriptPresenter::wordsMarkup(const QString& text, const QString& volatileText,
                                                    const QColor& volatileColor) const
{
    // HexArgb keeps the alpha part of the colour, which the default name format leaves out.
    return liveTranscriptText::wordsMarkup(text, volatileText, volatileColor.name(QColor::HexArgb));
}

} // namespace korvel

#include "moc_MeetingLiveTranscriptPresenter.cpp"
