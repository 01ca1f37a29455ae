/*
 * Adapts the typed page rules to what QML can hold: structs become variant maps, enums become raw
 * strings. Calls that need preferences take the controller as an argument and reach them through
 * preferencesOf(), so this object keeps no user state. Reads fall back to an empty or false result
 * when the controller or its preferences are missing, and writes do nothing. Both writes parse
 * their raw strings first and then change the values inside KorvelPreferences::update().
 */
#include "Settings/Pages/KorvelSettingsPageRules.h"

#include "Settings/KorvelSettingsController.h"
#include "Settings/Pages/ActivityPageRules.h"
#include "Shared/SettingsNames/SettingsNames.h"
#include "Settings/Pages/FeedbackPageRules.h"
#include "Settings/Pages/SpeechPageRules.h"
#include "Shared/Preferences/KorvelPreferences.h"

namespace korvel {

namespace {

// A view may call with a null controller, so callers have to test the result before using it.
KorvelPreferences* preferencesOf(KorvelSettingsController* controller)
{
    return controller ? controller->preferences() : nullptr;
}

// One map per case of E, in allCases() order. The raw string under "value" is what a view hands
// back to a setter such as setPeekPolicy(), which parses it with enumFromRaw().
template <typename E>
QVariantList options()
{
    QVariantList list;
    for (const E value : allCases<E>())
        list << QVariantMap{{QStringLiteral("value"), rawString(value)}, {QStringLiteral("title"), title(value)}};
    return list;
}

} // namespace

QString KorvelSettingsPageRules::peekRowTooltip() const { return settings_activity::peekRowTooltip(); }

QString KorvelSettingsPageRules::openAtLoginLabel() const { return settings_names::openAtLoginLabel(); }

QVariantList KorvelSettingsPageRules::peekPolicyOptions() const { return options<PeekPolicy>(); }

QVariantList KorvelSettingsPageRules::chimeOptions() const { return options<Chime>(); }

QString KorvelSettingsPageRules::downloadButtonTitle() const { return settings_speech::downloadButtonTitle(); }

QVariantList KorvelSettingsPageRules::peekRows(KorvelSettingsController* controller) const
{
    const KorvelPreferences* preferences = preferencesOf(controller);
    if (!preferences)
        return {};
    QVariantList list;
    // The controller supplies the order and the stored policies supply each row's choice. A
    // descriptor carries only the catalogue accent, so the colour is asked of the preferences by
    // module id, with that accent passed along.
    for (const auto& row : settings_activity::peekRows(controller->orderedCatalog(), preferences->values().peekPolicies))
        list << QVariantMap{{QStringLiteral("id"), row.module.id},
                            {QStringLiteral("title"), row.module.title},
                            {QStringLiteral("symbol"), row.module.symbol},
                            {QStringLiteral("color"), preferences->color(row.module.id, row.module.accent)},
                            {QStringLiteral("policy"), rawString(row.policy)},
                            {QStringLiteral("menuLabel"), settings_activity::peekMenuLabel(row.module.title)},
                            {QStringLiteral("separator"), row.hasSeparator}};
    return list;
}

void KorvelSettingsPageRules::setPeekPolicy(KorvelSettingsController* controller, const QString& moduleID,
                                            const QString& policy) const
{
    KorvelPreferences* preferences = preferencesOf(controller);
    const auto parsed = enumFromRaw<PeekPolicy>(policy);
    // Everything is checked before update(), so an unknown policy or a module that cannot peek
    // never gets an entry in the map.
    if (!preferences || !parsed || !settings_activity::isPeekCapable(moduleID))
        return;
    // Adds the module's entry or overwrites it; the entries of other modules stay.
    preferences->update([&](KorvelPreferencesValues& values) { values.peekPolicies[moduleID] = *parsed; });
}

double KorvelSettingsPageRules::snapped(const QString& field, double value) const
{
    // The field name picks the slider whose range and step apply. A field without a timing slider
    // gets its value back unchanged, neither clamped nor rounded.
    for (const auto& slider : settings_activity::timingSliders())
        if (slider.field == field)
            return settings_activity::snapped(slider, value);
    return value;
}

QVariantMap KorvelSettingsPageRules::keyboardSeparators(bool clipboard, bool meetingSearch, bool markMoment) const
{
    const auto separators = settings_activity::keyboardSeparators(clipboard, meetingSearch, markMoment);
    // These keys are what the views read; they drop the "before" of the struct's members.
    return {{QStringLiteral("meetingSearch"), separators.beforeMeetingSearch},
            {QStringLiteral("markMoment"), separators.beforeMarkMoment}};
}

bool KorvelSettingsPageRules::hasHaptic(KorvelSettingsController* controller, const QString& action) const
{
    const KorvelPreferences* preferences = preferencesOf(controller);
    const auto parsed = enumFromRaw<HapticAction>(action);
    // An action that does not parse reads as off, the same as one missing from the set.
    return preferences && parsed && preferences->values().haptics.contains(*parsed);
}

void KorvelSettingsPageRules::setHaptic(KorvelSettingsController* controller, const QString& action, bool on) const
{
    KorvelPreferences* preferences = preferencesOf(controller);
    const auto parsed = enumFromRaw<HapticAction>(action);
    if (!preferences || !parsed)
        return;
    // The set is moved out, changed by withHaptic() and assigned back within one update, which
    // spares a copy and leaves the other actions alone.
    preferences->update([&](KorvelPreferencesValues& values) {
        values.haptics = settings_feedback::withHaptic(std::move(values.haptics), *parsed, on);
    });
}

double KorvelSettingsPageRules::volumePercent(double volume) const { return settings_feedback::volumePercent(volume); }

QVariantList KorvelSettingsPageRules::languageEntries(const QStringList& supportedLocales) const
{
    QVariantList list;
    for (const auto& entry : settings_speech::languageEntries(supportedLocales))
        list << QVariantMap{{QStringLiteral("tag"), entry.tag}, {QStringLiteral("title"), entry.title}};
    return list;
}

QString KorvelSettingsPageRules::languageTitle(const QString& stored, const QStringList& supportedLocales) const
{
    // Builds and sorts the whole entry list again on each call, so the title found is the one
    // languageEntries() gives the menu for the same locales.
    return settings_speech::languageTitle(stored, settings_speech::languageEntries(supportedLocales));
}

} // namespace korvel

#include "moc_KorvelSettingsPageRules.cpp"
