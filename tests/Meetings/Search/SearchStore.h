/*
 * Keeps a library and a reminder draft and hands them out through callbacks that read the current
 * values. Replacing either one tells its observers. The callbacks capture this object, so it must
 * stay in place and outlive whoever holds them.
 */
#pragma once
// The meeting store as the search windows see it: a library and a reminder draft set by hand.

#include "Meetings/Search/MeetingSearchStoreAccess.h"

#include <QPointer>

#include <utility>
#include <vector>

namespace korvel::test {

class SearchStore {
public:
    MeetingSearchStoreAccess access()
    {
        return {&object,
                [this] { return library; },
                [this] { return draft; },
                [this] { setDraft(std::nullopt); },
                [this](QObject* context, std::function<void()> changed) {
                    recordObservers.emplace_back(context, std::move(changed));
                },
                [this](QObject* context, std::function<void()> changed) {
                    draftObservers.emplace_back(context, std::move(changed));
                }};
    }

    void setRecords(QList<MeetingRecord> records)
    {
        // The new value is stored first, as observers read it back through the access callbacks.
        library = std::move(records);
        notify(recordObservers);
    }
    void setDraft(std::optional<MeetingReminderDraft> value)
    {
        draft = std::move(value);
        notify(draftObservers);
    }

    QObject object;
    QList<MeetingRecord> library;
    std::optional<MeetingReminderDraft> draft;

private:
    using Observers = std::vector<std::pair<QPointer<QObject>, std::function<void()>>>;
    // Skips observers whose context has been destroyed. A callback must not register another
    // observer in the same list, as growing the vector would invalidate this loop.
    static void notify(const Observers& observers)
    {
        for (const auto& [context, changed] : observers)
            if (context)
                changed();
    }
    Observers recordObservers;
    Observers draftObservers;
};

} // namespace korvel::test
