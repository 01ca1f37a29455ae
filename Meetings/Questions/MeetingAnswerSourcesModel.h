#pragma once
// The cited passages of an answer, one row each in the answer's order, keyed by `number`.

#include "Core/KeyedMapListModel.h"

#include <QtQml/qqmlregistration.h>

namespace korvel {

class MeetingAnswerSourcesModel : public KeyedMapListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The ask model owns its sources.")
public:
    explicit MeetingAnswerSourcesModel(QObject* parent = nullptr)
        : KeyedMapListModel("number", {"number", "title", "quote", "accessibleName"}, parent)
    {
    }
};

} // namespace korvel
