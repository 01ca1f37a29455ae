#pragma once
// The user defaults kept as one JSON object in a file. Changes apply in memory at once;
// the file is rewritten atomically on a worker thread, so the disk's flush never stalls
// the caller, and a burst of changes (a slider being dragged) costs one write. Pending
// writes finish before the object goes. The file holds one setting to a line, its value
// written compact, so a value this version does not know goes back out about the size it
// came in. A file that holds no JSON object, or JSON nested too deep, or that is no regular
// file (a FIFO is never waited on), is kept aside next
// to it ("defaults.json.unreadable", numbered when that name is taken) and the settings
// start from their defaults. A file that cannot be opened, or kept aside, is left alone
// for the whole run: changes are kept in memory only. The file and its folder are the
// owner's alone, made so on the worker when opened, which also removes the temporaries a
// write cut off left beside the file; a link at the file's name is read through, and the
// first write replaces it.

#include "Core/SerialWorker.h"
#include "Core/UserDefaults.h"

#include <atomic>
#include <map>
#include <mutex>

namespace korvel {

class JsonFileUserDefaults final : public UserDefaults {
    Q_OBJECT
public:
    explicit JsonFileUserDefaults(QString path, QObject* parent = nullptr);
    ~JsonFileUserDefaults() override;

    const QString& path() const { return m_path; }
    // True when the file existed but could be neither read nor kept aside; nothing is written then.
    bool isReadOnlyForThisRun() const { return m_unreadable; }
    // Where an unreadable file was moved at load; empty when none was.
    const QString& keptAsidePath() const { return m_keptAsidePath; }
    // Waits until every change made so far is on disk (or has failed).
    void flush();
    // The last write failure, empty when the last write succeeded.
    QString lastError() const;

    std::optional<Json> value(const QString& key) const override;
    void setValue(const QString& key, const Json& value) override;
    void remove(const QString& key) override;
    QStringList keys() const override;

private:
    void load();
    bool keepAside();
    void persist();

    QString m_path;
    std::map<QString, Json> m_values;
    bool m_unreadable = false;
    QString m_keptAsidePath;
    std::atomic<std::uint64_t> m_generation{0}; // of the newest document handed to the writer
    mutable std::mutex m_errorMutex;
    QString m_lastError;
    SerialWorker m_writer{QStringLiteral("app.korvel.defaults")};
};

} // namespace korvel
