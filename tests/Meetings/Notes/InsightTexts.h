#pragma once
// The texts of insights, in order, for comparing notes in tests.

#include "Meetings/Model/MeetingSummary.h"

#include <QStringList>

namespace korvel::test {

inline QStringList texts(const QList<MeetingInsight>& insights)
{
    QStringList result;
    for (const MeetingInsight& insight : insights)
        result.append(insight.text);
    return result;
}

} // namespace korvel::test
