#include "Platform/JsonFileUserDefaults.h"

#include "Core/AtomicFile.h"
#include "Core/AtomicFileTemporary.h"
#include "Core/KorvelError.h"
#include "Core/Log.h"
#include "Core/PrivateFolder.h"
#include "Core/RegularFile.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

namespace korvel {

JsonFileUserDefaults::JsonFileUserDefaults(QString path, QObject* parent)
    : UserDefaults(parent), m_path(std::move(path))
{
    load();
    // A file and folder an earlier version left open to others become the owner's alone; the
    // temporaries of a write cut off go.
    m_writer.post([path = m_path] {
        makeEntryPrivate(path, lcStorage);
        makeFolderPrivate(QFileInfo(path).absolutePath(), lcStorage);
        removeAtomicWriteLeftoversOf(path, lcStorage);
    });
}

void JsonFileUserDefaults::load()
{
    if (!QFileInfo::exists(m_path))
        return;
    // Opened without waiting: a FIFO or a device in its place is kept aside like a damaged file.
    QString reason;
    bool notRegular = false;
    const std::optional<QByteArray> bytes = readRegularFile(m_path, reason, &notRegular);
    // A folder in its place is left alone, as a file that cannot be opened.
    if (!bytes && (!notRegular || QFileInfo(m_path).isDir())) {
        m_unreadable = true;
        qCWarning(lcStorage, "The settings file %s could not be opened (%s); it is left unchanged and settings "
                             "changed in this run are not saved.", qPrintable(m_path), qPrintable(reason));
        return;
    }
    const std::optional<Json> document = bytes ? parseJson(*bytes) : std::nullopt;
    if (!document || !document->is_object()) {
        const char* why = notRegular ? "is not a regular file" : "could not be read";
        if (keepAside()) {
            qCWarning(lcStorage, "The settings file %s %s; it was kept as %s and Korvel starts from the default "
                                 "settings.", qPrintable(m_path), why, qPrintable(m_keptAsidePath));
        } else {
            m_unreadable = true;
            qCWarning(lcStorage, "The settings file %s %s and could not be kept aside; it is left unchanged and "
                                 "settings changed in this run are not saved.", qPrintable(m_path), why);
        }
        return;
    }
    for (auto it = document->begin(); it != document->end(); ++it)
        m_values[toQString(it.key())] = it.value();
}

bool JsonFileUserDefaults::keepAside()
{
    // Never over an earlier kept copy: each damaged file the user had stays.
    constexpr int kNames = 100;
    const QString base = m_path + QStringLiteral(".unreadable");
    for (int number = 1; number <= kNames; ++number) {
        const QString candidate = number == 1 ? base : base + QLatin1Char('-') + QString::number(number);
        if (QFileInfo::exists(candidate))
            continue;
        if (!QFile::rename(m_path, candidate))
            return false;
        m_keptAsidePath = candidate;
        return true;
    }
    return false;
}

JsonFileUserDefaults::~JsonFileUserDefaults()
{
    flush();
}

void JsonFileUserDefaults::flush()
{
    m_writer.waitUntilIdle();
}

QString JsonFileUserDefaults::lastError() const
{
    std::lock_guard lock(m_errorMutex);
    return m_lastError;
}

namespace {

// One setting to a line, each value compact: indenting a deeply nested value would write
// it many times larger than it was read.
QByteArray settingsText(const std::map<QString, Json>& values)
{
    QByteArray text = "{";
    for (const auto& [key, value] : values) {
        text += text.size() == 1 ? "\n  " : ",\n  ";
        text += serializeJson(Json(toStdString(key))) + ": " + serializeJson(value);
    }
    text += values.empty() ? "}" : "\n}";
    return text;
}

} // namespace

void JsonFileUserDefaults::persist()
{
    if (m_unreadable)
        return;
    const std::uint64_t generation = ++m_generation;
    m_writer.post([this, generation, text = settingsText(m_values)] {
        if (generation != m_generation.load())
            return; // a newer document is queued behind this one
        QString failure;
        try {
            // The settings are the user's alone, as is their folder; a folder that cannot be
            // made fails the write below with the reason.
            createPrivateFolder(QFileInfo(m_path).absolutePath());
            writeFileAtomically(m_path, text, FileAccess::ownerOnly);
        } catch (const KorvelError& error) {
            failure = error.message();
            qCWarning(lcStorage, "%s", qPrintable(failure));
        }
        std::lock_guard lock(m_errorMutex);
        m_lastError = failure;
    });
}

QStringList JsonFileUserDefaults::keys() const
{
    QStringList result;
    for (const auto& entry : m_values)
        result << entry.first;
    return result;
}

std::optional<Json> JsonFileUserDefaults::value(const QString& key) const
{
    const auto it = m_values.find(key);
    return it == m_values.end() ? std::nullopt : std::optional<Json>(it->second);
}

void JsonFileUserDefaults::setValue(const QString& key, const Json& value)
{
    if (!allNumbersFinite(value)) {
        qCWarning(lcStorage, "Ignored a non-finite number for the setting %s.", qPrintable(key));
        return;
    }
    const auto it = m_values.find(key);
    if (it != m_values.end() && it->second == value)
        return;
    m_values[key] = value;
    persist();
    emit changed(key);
}

void JsonFileUserDefaults::remove(const QString& key)
{
    if (!m_values.erase(key))
        return;
    persist();
    emit changed(key);
}

} // namespace korvel

#include "moc_JsonFileUserDefaults.cpp"
