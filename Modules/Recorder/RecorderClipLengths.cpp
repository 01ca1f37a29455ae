/*
 * Caches clip lengths between runs in a JSON object keyed by file name. The constructor fills
 * m_kept from disk, length() answers from it or through the reader and notes usable answers in
 * m_asked, and save() writes m_asked alone. Ask for every clip before changed() or save(), since a
 * clip not asked for counts as gone and loses its entry.
 */
#include "Modules/Recorder/RecorderClipLengths.h"

#include "Core/AtomicFile.h"
#include "Core/Json.h"
#include "Core/RegularFile.h"

#include <QDateTime>

#include <cmath>

namespace korvel {

QString recorderClipLengthsPath(const QString& directory)
{
    // Hidden, and not a "<UUID>.m4a" name, so the library never lists it.
    return directory + QStringLiteral("/.clip-lengths.json");
}

RecorderClipLengths::RecorderClipLengths(const QString& directory) : m_path(recorderClipLengthsPath(directory))
{
    QString reason;
    const auto bytes = readRegularFile(m_path, reason);
    const auto document = bytes ? parseJson(*bytes) : std::nullopt;
    if (!document || !document->is_object())
        return;
    for (const auto& item : document->items()) {
        // The try sits inside the loop so that one malformed entry costs only itself.
        try {
            const Json& value = item.value();
            const Kept kept{json::requiredInteger(value, "size"), json::requiredInteger(value, "modified"),
                            json::requiredNumber(value, "seconds")};
            if (std::isfinite(kept.seconds) && kept.seconds > 0)
                m_kept.insert(toQString(item.key()), kept);
        } catch (const JsonDecodeError&) {
            // Read again.
        }
    }
}

double RecorderClipLengths::length(const QFileInfo& file, const std::function<double(const QString&)>& read)
{
    const QString name = file.fileName();
    const QDateTime modified = file.lastModified();
    // Without a modification time a later change could go unnoticed, so this length is not kept.
    if (!modified.isValid())
        return read(file.absoluteFilePath());
    Kept current{file.size(), modified.toMSecsSinceEpoch(), 0};
    const auto kept = m_kept.constFind(name);
    if (kept != m_kept.cend() && kept->size == current.size && kept->modified == current.modified) {
        m_asked.insert(name, *kept);
        return kept->seconds;
    }
    current.seconds = read(file.absoluteFilePath());
    // A zero, negative or non-finite length is returned but not kept, so the next run reads the
    // clip again.
    if (std::isfinite(current.seconds) && current.seconds > 0)
        m_asked.insert(name, current);
    return current.seconds;
}

void RecorderClipLengths::save() const
{
    Json document = Json::object();
    for (auto kept = m_asked.cbegin(); kept != m_asked.cend(); ++kept)
        document[toStdString(kept.key())] = Json{{"size", kept->size}, {"modified", kept->modified}, {"seconds", kept->seconds}};
    writeFileAtomically(m_path, serializeJson(document), FileAccess::ownerOnly);
}

} // namespace korvel
