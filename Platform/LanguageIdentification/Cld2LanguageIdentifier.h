#pragma once
// LanguageIdentifier through Compact Language Detector 2 (CLD2).

#include "Platform/LanguageIdentification/LanguageIdentifier.h"

namespace korvel {

class Cld2LanguageIdentifier final : public LanguageIdentifier {
public:
    LanguageGuess identify(const QString& text) const override;
};

} // namespace korvel
