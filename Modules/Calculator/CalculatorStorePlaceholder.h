#pragma once
// Stands in for the calculator store until the calculator module provides it.

#include "Modules/Calculator/CalculatorStore.h"

namespace korvel {

class CalculatorStorePlaceholder final : public CalculatorStore {
    Q_OBJECT
public:
    using CalculatorStore::CalculatorStore;
};

} // namespace korvel
