#pragma once
// The 42 cells of the search window's month grid, keyed by their place (`cell`), so a new
// month or a new count changes cells in place.

#include "Core/KeyedMapListModel.h"

#include <QtQml/qqmlregistration.h>

namespace korvel {

class MeetingSearchCalendarCellsModel : public KeyedMapListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The search view model owns its calendar.")
public:
    // day is 0 for a blank cell, whose other roles are empty; dateKey is the ISO date.
    explicit MeetingSearchCalendarCellsModel(QObject* parent = nullptr)
        : KeyedMapListModel("cell", {"cell", "day", "dateKey", "meetingCount", "isSelected", "isToday", "accessibleName"},
                            parent)
    {
    }
};

} // namespace korvel
