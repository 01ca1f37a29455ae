#pragma once
// What the clipboard panel uses of the history store besides what the shell does: the page of
// entries it shows and the next one.

#include "Core/Clock.h"
#include "Modules/Clipboard/ClipboardDragItem.h"
#include "Modules/Clipboard/ClipboardHistoryModel.h"
#include "Modules/Clipboard/ClipboardStore.h"
#include "Storage/ClipboardEntry.h"

#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <vector>

namespace korvel {

class ClipboardPanelStore : public ClipboardStore {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application's store factory.")
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(bool favouritesOnly READ favouritesOnly WRITE setFavouritesOnly NOTIFY favouritesOnlyChanged)
    Q_PROPERTY(ClipboardHistoryModel* history READ history CONSTANT)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY hasMoreChanged)
    Q_PROPERTY(bool isMonitoring READ isMonitoring NOTIFY isMonitoringChanged)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY statusMessageChanged)
    Q_PROPERTY(bool isSearching READ isSearching NOTIFY isSearchingChanged)
public:
    using ClipboardStore::ClipboardStore;

    // The search the page answers; every assignment, also of the same text, returns to the first page.
    virtual QString query() const = 0;
    virtual void setQuery(const QString& query) = 0;
    // The page holds favourites only.
    virtual bool favouritesOnly() const = 0;
    virtual void setFavouritesOnly(bool favouritesOnly) = 0;
    // The page's rows.
    virtual ClipboardHistoryModel* history() = 0;
    // The page of entries the panel shows.
    virtual const std::vector<ClipboardEntry>& entries() const = 0;
    // More entries match than the page holds.
    virtual bool hasMore() const = 0;
    // Shows 100 more rows when there are more.
    Q_INVOKABLE virtual void loadMore() = 0;
    // New copies are recorded.
    virtual bool isMonitoring() const = 0;
    // A short-lived word on what the last action did; empty when there is none.
    virtual QString statusMessage() const = 0;
    // A new search or filter is under way: the rows are still those of the one before.
    virtual bool isSearching() const = 0;
    // No effect without a history or while monitoring.
    Q_INVOKABLE virtual void startMonitoring() = 0;
    Q_INVOKABLE virtual void pauseMonitoring() = 0;
    // Deletes every entry that is not a favourite.
    Q_INVOKABLE virtual void clear() = 0;
    // The panel's operations by the id of a row on the page; copyEntry is false when the row
    // is not there.
    Q_INVOKABLE virtual bool copyEntry(qint64 id) = 0;
    Q_INVOKABLE virtual void toggleFavouriteEntry(qint64 id) = 0;
    Q_INVOKABLE virtual void removeEntry(qint64 id) = 0;
    // What a drag of the entry carries (ClipboardDragItem::content), read and made off the main
    // thread, for `done` on the main thread; nullopt when its content is gone.
    virtual void dragContent(const ClipboardEntry& entry,
                             std::function<void(std::optional<ClipboardDragContent>)> done) = 0;
    // The clock the entries' times are read from, and timers that follow it.
    virtual const Clock& clock() const = 0;
    virtual Scheduler& scheduler() const = 0;

signals:
    // The page of entries was replaced or edited.
    void entriesChanged();
    void queryChanged();
    void favouritesOnlyChanged();
    void hasMoreChanged();
    void isMonitoringChanged();
    void statusMessageChanged();
    void isSearchingChanged();
};

} // namespace korvel
