/*
 * Reads typed settings out of stored Json values and keeps an in-memory store of such values. The
 * typed getters go through value() and setData through setValue(), so they work over whichever
 * store implements those two. A missing key or a value of another type gives nullopt.
 */
#include "Core/UserDefaults.h"

namespace korvel {

namespace {
constexpr const char* kDataKey = "$data";
}

std::optional<bool> UserDefaults::boolValue(const QString& key) const
{
    const auto v = value(key);
    return v && v->is_boolean() ? std::optional<bool>(v->get<bool>()) : std::nullopt;
}

std::optional<double> UserDefaults::numberValue(const QString& key) const
{
    const auto v = value(key);
    return v && v->is_number() ? std::optional<double>(v->get<double>()) : std::nullopt;
}

std::optional<QString> UserDefaults::stringValue(const QString& key) const
{
    const auto v = value(key);
    return v && v->is_string() ? std::optional<QString>(toQString(v->get<std::string>())) : std::nullopt;
}

std::optional<QByteArray> UserDefaults::dataValue(const QString& key) const
{
    const auto v = value(key);
    // `contains` must come before the lookup, since indexing a const Json by a missing key is
    // undefined. An object with further members is not taken as data.
    if (!v || !v->is_object() || v->size() != 1 || !v->contains(kDataKey) || !(*v)[kDataKey].is_string())
        return std::nullopt;
    const std::string& text = (*v)[kDataKey].get_ref<const std::string&>();
    auto decoded = QByteArray::fromBase64Encoding(QByteArray(text.data(), qsizetype(text.size())),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? std::optional<QByteArray>(*decoded) : std::nullopt;
}

void UserDefaults::setData(const QString& key, const QByteArray& data)
{
    Json wrapped = Json::object();
    // The two bytes of "Hi" are stored as {"$data": "SGk="}, the shape dataValue looks for.
    wrapped[kDataKey] = data.toBase64().toStdString();
    setValue(key, wrapped);
}

std::optional<Json> MemoryUserDefaults::value(const QString& key) const
{
    const auto it = m_values.find(key);
    return it == m_values.end() ? std::nullopt : std::optional<Json>(it->second);
}

void MemoryUserDefaults::setValue(const QString& key, const Json& value)
{
    const auto it = m_values.find(key);
    // An equal value is neither stored again nor announced.
    if (it != m_values.end() && it->second == value)
        return;
    // Stored before the signal, so a directly connected slot reads the new value.
    m_values[key] = value;
    emit changed(key);
}

QStringList MemoryUserDefaults::keys() const
{
    QStringList result;
    for (const auto& entry : m_values)
        result << entry.first;
    return result;
}

void MemoryUserDefaults::remove(const QString& key)
{
    // `erase` returns the number of entries removed, so an absent key emits nothing.
    if (m_values.erase(key))
        emit changed(key);
}

} // namespace korvel

#include "moc_UserDefaults.cpp"
