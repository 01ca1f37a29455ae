/*
 * Compares texts in NFC; plain equality is tried first and spares identical texts the
 * normalization.
 */
#include "Core/Text/CanonicalEquivalence.h"

namespace korvel {

bool canonicallyEqual(const QString& a, const QString& b) { return a == b || composed(a) == composed(b); }

bool canonicallyContains(const QString& text, const QString& part) { return composed(text).contains(composed(part)); }

} // namespace korvel
