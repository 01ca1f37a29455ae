#pragma once
// The settings controls' two-way binding to one field of the preferences, by field name:
// reading gives the field of the current value; writing edits a copy and assigns it, so
// one write is one assignment and one save.

#include "Shared/Preferences/KorvelPreferencesValues.h"

#include <QString>
#include <QVariant>

namespace korvel::settings_binding {

// The field as a view shows it: numbers, flags, strings, enumerations as their raw value;
// invalid for a field the binding does not offer.
QVariant fieldValue(const KorvelPreferencesValues& values, const QString& field);
// Sets the field from `value`; false (and `values` untouched) for an unknown field, a value
// of another kind, a non-finite number or an unknown enumeration value.
bool assignField(KorvelPreferencesValues& values, const QString& field, const QVariant& value);

} // namespace korvel::settings_binding
