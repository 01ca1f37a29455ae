#pragma once
// The calculator module's store as the shell holds it.

#include <QObject>

namespace korvel {

class CalculatorStore : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
};

} // namespace korvel
