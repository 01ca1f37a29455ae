#pragma once
// The marks above the meeting map, one row each, keyed by `markKey` (kind and id).

#include "Core/KeyedMapListModel.h"

#include <QtQml/qqmlregistration.h>

namespace korvel {

class MeetingMapMarksModel : public KeyedMapListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The playback model owns its marks.")
public:
    // kind is "decision", "action" or "bookmark"; time in seconds into the meeting.
    explicit MeetingMapMarksModel(QObject* parent = nullptr)
        : KeyedMapListModel("markKey", {"markKey", "kind", "time", "symbol", "title"}, parent)
    {
    }
};

} // namespace korvel
