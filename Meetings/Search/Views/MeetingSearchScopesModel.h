#pragma once
// The scopes of the search window's scope row, in their order, keyed by `name`.

#include "Core/KeyedMapListModel.h"

#include <QtQml/qqmlregistration.h>

namespace korvel {

class MeetingSearchScopesModel : public KeyedMapListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The search view model owns its scopes.")
public:
    // Filled with every scope.
    explicit MeetingSearchScopesModel(QObject* parent = nullptr);
};

} // namespace korvel
