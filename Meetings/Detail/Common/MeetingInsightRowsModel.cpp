/*
 * Turns note points into row maps in input order and hands the complete list to the keyed base
 * model.
 */
#include "Meetings/Detail/Common/MeetingInsightRowsModel.h"

#include "Core/Text/DrawnText.h"

namespace korvel {

std::vector<QVariantMap> meetingInsightRows(const QList<MeetingInsight>& insights)
{
    std::vector<QVariantMap> rows;
    rows.reserve(size_t(insights.size()));
    // The keys must match the names the constructor gives the base class, `insightId` being the
    // row key.
    for (const MeetingInsight& insight : insights)
        rows.push_back({{QStringLiteral("insightId"), insight.id},
                        {QStringLiteral("text"), drawnText(insight.text)},
                        {QStringLiteral("segmentIDs"), insight.segmentIDs}});
    return rows;
}

void MeetingInsightRowsModel::setInsights(const QList<MeetingInsight>& insights)
{
    setRows(meetingInsightRows(insights));
}

} // namespace korvel

#include "moc_MeetingInsightRowsModel.cpp"
