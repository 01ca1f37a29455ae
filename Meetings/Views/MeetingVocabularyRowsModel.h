#pragma once
// The learned spellings on the meetings settings page, newest first, keyed by `rowKey` (what
// was heard and the term).

#include "Core/KeyedMapListModel.h"

#include <QtQml/qqmlregistration.h>

namespace korvel {

class MeetingVocabularyRowsModel : public KeyedMapListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The meetings settings model owns its spellings.")
public:
    explicit MeetingVocabularyRowsModel(QObject* parent = nullptr)
        : KeyedMapListModel("rowKey", {"rowKey", "heard", "term", "forgetLabel"}, parent)
    {
    }
};

} // namespace korvel
