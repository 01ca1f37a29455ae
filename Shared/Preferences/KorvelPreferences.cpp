/*
 * Keeps two copies of the settings: the live value that readers see and the one that belongs to
 * the document. Loading and setValues() bring them into step, while preview() moves only the live
 * one.
 */
#include "Shared/Preferences/KorvelPreferences.h"

namespace korvel {

KorvelPreferences::KorvelPreferences(UserDefaults& defaults, QObject* parent)
    : QObject(parent), m_document(defaults, QString::fromLatin1(storageKey))
{
    if (auto stored = m_document.loadDecoded(decodePreferences))
        m_values = std::move(*stored);
    m_stored = m_values;
}

void KorvelPreferences::setValues(Values values)
{
    m_values = std::move(values);
    // Updated before the signal, so slots already find storedValues() equal to values().
    m_stored = m_values;
    emit valuesChanged();
    m_document.write(encodePreferences(m_values));
}

void KorvelPreferences::preview(Values values)
{
    m_values = std::move(values);
    emit valuesChanged();
}

void KorvelPreferences::setEnabled(bool enabled, const QString& moduleID)
{
    update([&](Values& v) {
        if (!enabled) {
            // The id stays in orderedIDs, so a module switched on again returns to its old place.
            v.enabledIDs.erase(moduleID);
            return;
        }
        v.enabledIDs.insert(moduleID);
        if (!v.orderedIDs.contains(moduleID))
            v.orderedIDs.append(moduleID);
    });
}

QColor KorvelPreferences::color(const QString& moduleID, const QColor& fallback) const
{
    if (m_values.iconStyle == IconStyle::monochrome)
        return QColor::fromRgbF(0.82f, 0.82f, 0.82f, 1.0f);
    const auto it = m_values.iconColors.find(moduleID);
    return it != m_values.iconColors.end() ? it->second.toColor() : fallback;
}

QStringList KorvelPreferences::enabledIDs() const
{
    // Follows the iteration order of the enabled ids, not the order on the rail.
    return QStringList(m_values.enabledIDs.begin(), m_values.enabledIDs.end());
}

} // namespace korvel

#include "moc_KorvelPreferences.cpp"
