#include "Core/AtomicFile.h"

#include "Core/KorvelError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace korvel {

void writeFileAtomically(const QString& path, const QByteArray& data)
{
    const QString name = QFileInfo(path).fileName();
    const auto fail = [&](const QString& reason) {
        throw KorvelError(messageWithSystemError(
            QCoreApplication::translate("AtomicFile", "Couldn't save %1.").arg(name), reason));
    };
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        fail(QCoreApplication::translate("AtomicFile", "The folder could not be created."));
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        fail(file.errorString());
    if (file.write(data) != data.size())
        fail(file.errorString());
    if (!file.commit())
        fail(file.errorString());
}

std::optional<Json> JsonDataFile::load()
{
    QFile file(m_path);
    if (!file.exists()) {
        m_state = LoadState::Missing;
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        markLoadFailed(file.errorString());
        return std::nullopt;
    }
    auto document = parseJson(file.readAll());
    if (!document) {
        markLoadFailed();
        return std::nullopt;
    }
    m_state = LoadState::Loaded;
    return document;
}

void JsonDataFile::markLoadFailed(QString reason)
{
    m_state = LoadState::Failed;
    m_loadError = reason.isEmpty()
        ? QCoreApplication::translate("AtomicFile", "The data couldn't be read because it isn't in the correct format.")
        : std::move(reason);
}

void JsonDataFile::save(const Json& document, bool compact)
{
    if (m_state == LoadState::Failed)
        throw KorvelError(QCoreApplication::translate("AtomicFile",
                                                      "%1 could not be read when Korvel started, so it was "
                                                      "not overwritten. Restart Korvel to try again.")
                              .arg(QFileInfo(m_path).fileName()));
    writeFileAtomically(m_path, serializeJson(document, !compact));
}

} // namespace korvel
