#pragma once
// What the clipboard panel uses of the history store besides what the shell does: the page of
// entries it shows and the next one.

#include "Core/Clock.h"
#include "Modules/Clipboard/ClipboardStore.h"
#include "Storage/ClipboardEntry.h"

#include <QByteArray>

#include <functional>
#include <optional>
#include <vector>

namespace korvel {

class ClipboardPanelStore : public ClipboardStore {
    Q_OBJECT
public:
    using ClipboardStore::ClipboardStore;

    // The page of entries the panel shows.
    virtual const std::vector<ClipboardEntry>& entries() const = 0;
    // More entries match than the page holds.
    virtual bool hasMore() const = 0;
    // Shows 100 more rows when there are more.
    virtual void loadMore() = 0;
    // The entry's whole text as stored (UTF-8), read off the main thread, for `done` on the main
    // thread; nullopt when it is gone.
    virtual void wholeText(const ClipboardEntry& entry, std::function<void(std::optional<QByteArray>)> done) = 0;
    // The clock the entries' times are read from, and timers that follow it.
    virtual const Clock& clock() const = 0;
    virtual Scheduler& scheduler() const = 0;

signals:
    // The page of entries was replaced or edited.
    void entriesChanged();
};

} // namespace korvel
