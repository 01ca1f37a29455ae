#pragma once
// The topic cards of a meeting's notes, one row each, keyed by `sectionID`.

#include "Core/KeyedMapListModel.h"

#include <QtQml/qqmlregistration.h>

namespace korvel {

class MeetingTopicCardsModel : public KeyedMapListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The topics model owns its cards.")
public:
    // badge is "bookmark", "number" or "untimed"; points is a list of {text, segmentIDs}.
    explicit MeetingTopicCardsModel(QObject* parent = nullptr)
        : KeyedMapListModel("sectionID", {"sectionID", "title", "badge", "number", "detail", "isOpen", "isPlaying",
                                          "points"},
                            parent)
    {
    }
};

} // namespace korvel
