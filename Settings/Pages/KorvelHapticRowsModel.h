#pragma once
// The Feedback page's haptic rows, one each, keyed by the haptic `action`; filled once.

#include "Core/KeyedMapListModel.h"

#include <QtQml/qqmlregistration.h>

namespace korvel {

class KorvelHapticRowsModel : public KeyedMapListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The settings page rules own the haptic rows.")
public:
    explicit KorvelHapticRowsModel(QObject* parent = nullptr);
};

} // namespace korvel
