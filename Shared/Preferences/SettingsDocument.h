#pragma once
// One settings document under a versioned user-defaults key. A document this version
// could not read is kept aside under "<key>.unreadable" before it is first replaced,
// so the settings of a newer version are not silently lost.

#include "Core/Json.h"
#include "Core/UserDefaults.h"

#include <QString>

#include <optional>
#include <type_traits>

namespace korvel {

class SettingsDocument {
public:
    SettingsDocument(UserDefaults& defaults, QString key);

    const QString& key() const { return m_key; }
    QString unreadableKey() const { return m_key + QStringLiteral(".unreadable"); }

    // The stored document (a nested JSON value, or JSON text kept as binary data)
    // decoded by `decode`, which throws JsonDecodeError for a document it cannot read;
    // nullopt when none is stored, when binary data is not JSON, or when it does not
    // decode (then it is logged and marked to be kept aside).
    template <typename Decode>
    auto loadDecoded(Decode decode) -> std::optional<std::invoke_result_t<Decode, const Json&>>
    {
        try {
            const auto stored = load();
            if (!stored)
                return std::nullopt;
            return decode(*stored);
        } catch (const JsonDecodeError& error) {
            markUnreadable(error);
            return std::nullopt;
        }
    }

    // Stores the document, first keeping an unreadable one aside. A document holding a
    // number JSON cannot carry is not written (the stored one stays).
    void write(const Json& document);

private:
    // Throws JsonDecodeError for binary data that is not JSON text.
    std::optional<Json> load() const;
    void markUnreadable(const JsonDecodeError& error);

    UserDefaults& m_defaults;
    QString m_key;
    bool m_unreadable = false;
};

} // namespace korvel
