/*
 * Reads and writes one settings document and keeps unreadable data from being overwritten without
 * a copy. A failed loadDecoded() sets m_unreadable through markUnreadable(), and the next write()
 * that passes the number check copies the old value aside first.
 */
#include "Shared/Preferences/SettingsDocument.h"

#include "Core/Log.h"

namespace korvel {

SettingsDocument::SettingsDocument(UserDefaults& defaults, QString key) : m_defaults(defaults), m_key(std::move(key)) {}

std::optional<Json> SettingsDocument::load() const
{
    if (const auto data = m_defaults.dataValue(m_key)) {
        if (auto parsed = parseJson(*data))
            return parsed;
        throw JsonDecodeError("", "stored data is not JSON");
    }
    return m_defaults.value(m_key);
}

void SettingsDocument::markUnreadable(const JsonDecodeError& error)
{
    qCWarning(lcApp) << "Stored" << m_key << "is unreadable and counts as absent:" << error.what();
    m_unreadable = true;
}

void SettingsDocument::write(const Json& document)
{
    // Returning here also leaves m_unreadable set for the next write.
    if (!allNumbersFinite(document)) {
        qCWarning(lcApp) << "Not saving" << m_key << "because it holds a number JSON cannot carry";
        return;
    }
    // The flag is set only by a failed load, so a write without an earlier load keeps nothing
    // aside.
    if (m_unreadable) {
        if (const auto unreadable = m_defaults.value(m_key)) {
            m_defaults.setValue(unreadableKey(), *unreadable);
            qCWarning(lcApp) << "Kept the unreadable" << m_key << "under" << unreadableKey();
        }
        m_unreadable = false;
    }
    m_defaults.setValue(m_key, document);
}

} // namespace korvel
