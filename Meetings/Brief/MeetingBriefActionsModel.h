#pragma once
// The open actions of a brief, one row each, keyed by `rowKey` (the meeting's and the
// action's ids).

#include "Core/KeyedMapListModel.h"

#include <QtQml/qqmlregistration.h>

namespace korvel {

class MeetingBriefActionsModel : public KeyedMapListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The brief model owns its actions.")
public:
    explicit MeetingBriefActionsModel(QObject* parent = nullptr)
        : KeyedMapListModel("rowKey", {"rowKey", "text", "detail", "completeLabel"}, parent)
    {
    }
};

} // namespace korvel
