#pragma once
// One alarm of one reminder, as the rail presents it.

#include "Core/ReferenceDate.h"

#include <QString>

namespace korvel {

struct ReminderDueSnapshot {
    // The reminder's calendar item identifier.
    QString id;
    QString title;
    ReferenceDate alarmDate;

    bool operator==(const ReminderDueSnapshot&) const = default;
};

} // namespace korvel
