#pragma once
// Who spoke in a meeting, one chip each, keyed by `speakerID`.

#include "Core/KeyedMapListModel.h"

#include <QtQml/qqmlregistration.h>

namespace korvel {

class MeetingPeopleChipsModel : public KeyedMapListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The notes model owns its people.")
public:
    explicit MeetingPeopleChipsModel(QObject* parent = nullptr)
        : KeyedMapListModel("speakerID", {"speakerID", "name", "shareText", "help", "color"}, parent)
    {
    }
};

} // namespace korvel
