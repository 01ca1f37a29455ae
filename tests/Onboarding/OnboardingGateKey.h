#pragma once
// The settings key the onboarding gate keeps its answer under, as the tests read it.

#include "Onboarding/KorvelOnboardingGate.h"

#include <QString>

namespace korvel::test {

inline const QString kGateKey = QString::fromLatin1(KorvelOnboardingGate::key);

} // namespace korvel::test
