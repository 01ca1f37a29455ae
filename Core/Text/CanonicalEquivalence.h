#pragma once
// Comparison of texts under Unicode canonical equivalence: "é" as one code point equals
// "e" followed by a combining acute accent.

#include <QString>

namespace korvel {

inline QString composed(const QString& text) { return text.normalized(QString::NormalizationForm_C); }
inline QString decomposed(const QString& text) { return text.normalized(QString::NormalizationForm_D); }

bool canonicallyEqual(const QString& a, const QString& b);
// Canonical-equivalence substring test.
bool canonicallyContains(const QString& text, const QString& part);

} // namespace korvel
