#pragma once
// Points of a meeting's notes (overview, decisions, a topic's points), one row each, keyed
// by `insightId`.

#include "Core/KeyedMapListModel.h"
#include "Meetings/Model/MeetingSummary.h"

#include <QtQml/qqmlregistration.h>

namespace korvel {

class MeetingInsightRowsModel : public KeyedMapListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A notes model owns its rows.")
public:
    explicit MeetingInsightRowsModel(QObject* parent = nullptr)
        : KeyedMapListModel("insightId", {"insightId", "text", "segmentIDs"}, parent)
    {
    }

    void setInsights(const QList<MeetingInsight>& insights);
};

// The rows of `insights`, as the views take them.
std::vector<QVariantMap> meetingInsightRows(const QList<MeetingInsight>& insights);

} // namespace korvel
