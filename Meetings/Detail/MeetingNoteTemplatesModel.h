#pragma once
// The note styles of the "Rewrite notes as" menu, in the styles' order, keyed by
// `templateId` (the stored name of the style).

#include "Core/KeyedMapListModel.h"

#include <QtQml/qqmlregistration.h>

namespace korvel {

class MeetingNoteTemplatesModel : public KeyedMapListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The options menu model owns its styles.")
public:
    // isCurrent: the meeting's notes are written in this style.
    explicit MeetingNoteTemplatesModel(QObject* parent = nullptr)
        : KeyedMapListModel("templateId", {"templateId", "title", "isCurrent"}, parent)
    {
    }
};

} // namespace korvel
