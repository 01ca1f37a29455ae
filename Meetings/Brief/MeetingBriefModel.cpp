/*
 * Holds the brief its host assigns and derives from it what a view reads, and turns the view's two
 * actions into a notification and a store call. setBrief() is where new data enters: it replaces
 * the held brief, rebuilds the rows of both list models and then signals. The dated sentences are
 * computed from the held brief at each read. Without a brief those sentences and both lists are
 * empty, and the two actions do nothing.
 */
#include "Meetings/Brief/MeetingBriefModel.h"

#include "Core/NotificationCenter.h"
#include "Core/Text/DrawnText.h"
#include "Meetings/Brief/MeetingBriefTexts.h"
#include "Meetings/Model/MeetingNotifications.h"

namespace korvel {

void MeetingBriefModel::setStore(MeetingStore* meetings)
{
    if (meetings == m_store)
        return;
    m_store = meetings;
    emit storeChanged();
}

QVariant MeetingBriefModel::brief() const { return m_brief ? QVariant::fromValue(*m_brief) : QVariant(); }

void MeetingBriefModel::setBrief(const QVariant& brief)
{
    std::optional<MeetingBrief> value;
    // A variant that holds no MeetingBrief, such as an invalid one, leaves `value` empty and so
    // clears the brief.
    if (brief.canConvert<MeetingBrief>())
        value = brief.value<MeetingBrief>();
    m_brief = std::move(value);
    // The rows are replaced before the signal, so a view that reacts to briefChanged finds lists
    // that match the new brief.
    refreshRows();
    // Every assignment is a new rendering, so the relative date is read again even when the
    // brief is the same.
    emit briefChanged();
}

QString MeetingBriefModel::relativeDate() const
{
    return m_brief ? meetingBriefRelativeDate(*m_brief, m_clock->now()) : QString();
}

QString MeetingBriefModel::hintText() const
{
    return m_brief ? meetingBriefHintText(*m_brief, m_clock->now()) : QString();
}

QString MeetingBriefModel::transcriptText() const
{
    if (!m_brief || !m_brief->points.isEmpty() || !m_brief->openActions.isEmpty())
        return {};
    return meetingBriefTranscriptText(*m_brief);
}

void MeetingBriefModel::refreshRows()
{
    std::vector<QVariantMap> points;
    std::vector<QVariantMap> actions;
    if (m_brief) {
        // Without a brief both vectors stay empty, and setting them below clears the rows of the
        // previous one.
        for (const MeetingInsight& point : m_brief->points)
            points.push_back({{QStringLiteral("pointId"), point.id}, {QStringLiteral("text"), drawnText(point.text)}});
        // The key joins meeting and action id, so actions of different meetings stay apart even if
        // their own ids are equal. The rows keep the order of openActions, which complete() relies
        // on for its index.
        for (const MeetingBrief::OpenAction& open : m_brief->openActions)
            actions.push_back({{QStringLiteral("rowKey"), open.meetingID.toString() + open.action.id},
                               {QStringLiteral("text"), drawnText(open.action.text)},
                               {QStringLiteral("detail"), drawnText(meetingBriefActionDetail(open))},
                               {QStringLiteral("completeLabel"), meetingBriefCompleteLabel(open)}});
    }
    m_points.setRows(std::move(points));
    m_openActions.setRows(std::move(actions));
}

QString MeetingBriefModel::heading() const { return meetingBriefHeading(); }
QString MeetingBriefModel::openNotesLabel() const { return meetingBriefOpenNotesLabel(); }
QString MeetingBriefModel::stillOpenCaption() const { return meetingBriefStillOpenCaption(); }
QString MeetingBriefModel::panelLabel() const { return meetingBriefPanelLabel(); }

void MeetingBriefModel::openNotes() const
{
    if (m_brief)
        NotificationCenter::shared().post(kOpenMeetingNotification, QVariant::fromValue(m_brief->previous.id));
}

void MeetingBriefModel::complete(int index) const
{
    // The store is held by a QPointer and turns null when it is destroyed; the index comes from
    // the view and is checked against the current brief.
    if (!m_brief || !m_store || index < 0 || index >= m_brief->openActions.size())
        return;
    const MeetingBrief::OpenAction& open = m_brief->openActions.at(index);
    m_store->actions().toggleActionItem(open.meetingID, open.action.id);
}

} // namespace korvel

#include "moc_MeetingBriefModel.cpp"
