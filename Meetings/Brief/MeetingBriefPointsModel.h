#pragma once
// The points of a brief, one row each, keyed by `pointId`.

#include "Core/KeyedMapListModel.h"

#include <QtQml/qqmlregistration.h>

namespace korvel {

class MeetingBriefPointsModel : public KeyedMapListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The brief model owns its points.")
public:
    explicit MeetingBriefPointsModel(QObject* parent = nullptr)
        : KeyedMapListModel("pointId", {"pointId", "text"}, parent)
    {
    }
};

} // namespace korvel
