#pragma once
// The Activity page's timing sliders, one row each, keyed by the preference `field` each
// slider sets; filled once.

#include "Core/KeyedMapListModel.h"

#include <QtQml/qqmlregistration.h>

namespace korvel {

class KorvelTimingSlidersModel : public KeyedMapListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The settings page rules own the sliders.")
public:
    explicit KorvelTimingSlidersModel(QObject* parent = nullptr);
};

} // namespace korvel
