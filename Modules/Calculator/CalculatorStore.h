#pragma once
// The calculator module's store as the shell holds it: the shell only keeps it and hands it
// to the module's view, which binds to the concrete store (CalculatorStoreModel).

#include <QObject>

namespace korvel {

class CalculatorStore : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
};

} // namespace korvel
