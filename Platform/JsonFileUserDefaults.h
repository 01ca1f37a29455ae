#pragma once
// The user defaults kept as one JSON object in a file, written atomically on every
// change. A file that cannot be read is left alone for the whole run: changes are
// kept in memory and the file's owner is told once.

#include "Core/UserDefaults.h"

#include <map>

namespace korvel {

class JsonFileUserDefaults final : public UserDefaults {
    Q_OBJECT
public:
    explicit JsonFileUserDefaults(QString path, QObject* parent = nullptr);

    const QString& path() const { return m_path; }
    // True when the file existed but could not be read; nothing is written then.
    bool isReadOnlyForThisRun() const { return m_unreadable; }
    // The last write failure, empty when the file is in sync.
    const QString& lastError() const { return m_lastError; }

    std::optional<Json> value(const QString& key) const override;
    void setValue(const QString& key, const Json& value) override;
    void remove(const QString& key) override;

private:
    void load();
    void persist();

    QString m_path;
    std::map<QString, Json> m_values;
    bool m_unreadable = false;
    QString m_lastError;
};

} // namespace korvel
