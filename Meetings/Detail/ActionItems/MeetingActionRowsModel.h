#pragma once
// The listed action items of a meeting, one row each, keyed by `actionId`.

#include "Core/KeyedMapListModel.h"

#include <QtQml/qqmlregistration.h>

namespace korvel {

class MeetingActionRowsModel : public KeyedMapListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The action items model owns its rows.")
public:
    // ownerDot is "secondary" or "speaker", empty without an owner chip; dueText empty: no
    // chip; reminderText empty on a dismissed row.
    explicit MeetingActionRowsModel(QObject* parent = nullptr)
        : KeyedMapListModel("actionId",
                            {"actionId", "text", "isCompleted", "isDismissed", "checkboxLabel", "owner", "ownerDot",
                             "ownerColor", "dueText", "segmentIDs", "reminderText", "reminderOffersAdd",
                             "reminderSymbol", "reminderHelp", "dismissHelp", "dismissLabel", "dismissMenuText"},
                            parent)
    {
    }
};

} // namespace korvel
