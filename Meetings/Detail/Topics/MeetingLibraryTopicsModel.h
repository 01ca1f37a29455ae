#pragma once
// The library's topics in a meeting's topics menu, one checkbox row each, keyed by
// `topicName`.

#include "Core/KeyedMapListModel.h"

#include <QtQml/qqmlregistration.h>

namespace korvel {

class MeetingLibraryTopicsModel : public KeyedMapListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The topics menu model owns its rows.")
public:
    // topicTitle: the name as drawn; isChecked: the meeting has the topic; isEnabled: it can be
    // ticked or unticked.
    explicit MeetingLibraryTopicsModel(QObject* parent = nullptr)
        : KeyedMapListModel("topicName", {"topicName", "topicTitle", "isChecked", "isEnabled"}, parent)
    {
    }
};

} // namespace korvel
