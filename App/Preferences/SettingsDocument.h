#pragma once
// One settings document under a versioned user-defaults key. A document this version
// could not read is kept aside under "<key>.unreadable" before it is first replaced,
// so the settings of a newer version are not silently lost.

#include "Core/Json.h"
#include "Core/UserDefaults.h"

#include <QString>

#include <optional>

namespace korvel {

class SettingsDocument {
public:
    SettingsDocument(UserDefaults& defaults, QString key);

    const QString& key() const { return m_key; }
    QString unreadableKey() const { return m_key + QStringLiteral(".unreadable"); }

    // The stored document (a nested JSON value, or JSON text kept as binary data);
    // nullopt when nothing is stored. Binary data that is not JSON reads as the raw
    // stored value, which no decoder accepts.
    std::optional<Json> load() const;
    // Call when the loaded document did not decode.
    void markUnreadable() { m_unreadable = true; }

    // Stores the document, first keeping an unreadable one aside. A document holding a
    // number JSON cannot carry is not written (the stored one stays).
    void write(const Json& document);

private:
    UserDefaults& m_defaults;
    QString m_key;
    bool m_unreadable = false;
};

} // namespace korvel
