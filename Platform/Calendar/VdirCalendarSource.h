#pragma once
// CalendarSource on a vdir root as khal and vdirsyncer keep it: each subfolder is a calendar
// ("displayname" and "color" files give its title and colour), each "*.ics" file one item.
// Parsed items are cached per file by modification time and size, with their occurrences
// indexed by start, so a query costs a search per file once the files are read.

#include "Platform/Calendar/CalendarSource.h"

#include <QHash>

#include <map>
#include <memory>
#include <mutex>

namespace korvel {

class VdirCalendarSource final : public CalendarSource {
public:
    explicit VdirCalendarSource(const QString& rootPath = {});
    ~VdirCalendarSource() override;

    QString rootPath() const override;
    void setRootPath(const QString& path) override;
    void setOwnAddresses(const QStringList& addresses) override;
    CalendarAccess access() const override;
    std::vector<CalendarEvent> events(ReferenceDate start, ReferenceDate end, const QTimeZone& zone) override;
    QStringList watchedFolders() const override;

    // Starts a rule looks at before a window at most: the bound of a rule that is walked from its
    // first start (see RuleIteration); past it the window shows none of the rule.
    static constexpr int kMaxStartsBeforeWindow = 20000;

    struct ParsedItem;

private:
    struct CachedFile {
        qint64 modified = 0;
        qint64 size = -1;
        std::uint64_t scan = 0; // the last scan that saw the file
        std::shared_ptr<const ParsedItem> item; // null for a broken item
    };

    mutable std::mutex m_mutex;
    QString m_rootPath;
    QStringList m_ownAddresses;
    QHash<QString, CachedFile> m_cache; // by file path
    std::uint64_t m_scan = 0;
};

} // namespace korvel
