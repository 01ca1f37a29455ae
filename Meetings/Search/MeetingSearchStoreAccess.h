#pragma once
// What the search and reminder windows use of the meeting store, as narrowly as they use
// it: the records, the reminder draft, their changes, and the store object the windows'
// views are given.

#include "Meetings/Model/MeetingRecord.h"
#include "Meetings/Model/MeetingReminderLinks.h"
#include "Meetings/Store/MeetingActions.h"
#include "Meetings/Store/MeetingList.h"

#include <QList>
#include <QObject>

#include <functional>
#include <optional>

namespace korvel {

struct MeetingSearchStoreAccess {
    QObject* store = nullptr;
    std::function<QList<MeetingRecord>()> records;
    std::function<std::optional<MeetingReminderDraft>()> reminderDraft;
    std::function<void()> clearReminderDraft;
    // Call `changed` after every change of the records, or of the draft, while `context` lives.
    using Observe = std::function<void(QObject* context, std::function<void()> changed)>;
    Observe observeRecords;
    Observe observeReminderDraft;

    // The access to a MeetingStore.
    template <typename Store>
    static MeetingSearchStoreAccess of(Store& store)
    {
        return {&store,
                [&store] { return store.list().records(); },
                [&store] { return store.actions().reminderDraft(); },
                [&store] { store.actions().clearReminderDraft(); },
                [&store](QObject* context, std::function<void()> changed) {
                    QObject::connect(&store.list(), &MeetingList::recordsChanged, context, std::move(changed));
                },
                [&store](QObject* context, std::function<void()> changed) {
                    QObject::connect(&store.actions(), &MeetingActions::reminderDraftChanged, context, std::move(changed));
                }};
    }
};

} // namespace korvel
