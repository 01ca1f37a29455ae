#pragma once
// The user-defaults store: string keys to JSON values (booleans, numbers, strings,
// binary data and whole documents), with a change signal per key.

#include "Core/Json.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>

namespace korvel {

class UserDefaults : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual std::optional<Json> value(const QString& key) const = 0;
    // Stores the value and emits changed(key) when it differs from the stored one.
    virtual void setValue(const QString& key, const Json& value) = 0;
    virtual void remove(const QString& key) = 0;
    // Every stored key, in no particular order.
    virtual QStringList keys() const = 0;

    bool contains(const QString& key) const { return value(key).has_value(); }

    // Typed reads: nullopt when absent or of another type.
    std::optional<bool> boolValue(const QString& key) const;
    std::optional<double> numberValue(const QString& key) const;
    std::optional<QString> stringValue(const QString& key) const;
    std::optional<QByteArray> dataValue(const QString& key) const;

    bool boolOr(const QString& key, bool fallback) const { return boolValue(key).value_or(fallback); }
    double numberOr(const QString& key, double fallback) const { return numberValue(key).value_or(fallback); }
    QString stringOr(const QString& key, const QString& fallback) const { return stringValue(key).value_or(fallback); }

    void setBool(const QString& key, bool v) { setValue(key, Json(v)); }
    void setNumber(const QString& key, double v) { setValue(key, Json(v)); }
    void setString(const QString& key, const QString& v) { setValue(key, Json(toStdString(v))); }
    // Binary data is kept as {"$data": "<base64>"} so the file stays JSON.
    void setData(const QString& key, const QByteArray& data);

signals:
    void changed(const QString& key);
};

// Defaults held in memory only; for pure-logic tests and previews.
class MemoryUserDefaults final : public UserDefaults {
    Q_OBJECT
public:
    using UserDefaults::UserDefaults;
    std::optional<Json> value(const QString& key) const override;
    void setValue(const QString& key, const Json& value) override;
    void remove(const QString& key) override;
    QStringList keys() const override;

private:
    std::map<QString, Json> m_values;
};

} // namespace korvel
