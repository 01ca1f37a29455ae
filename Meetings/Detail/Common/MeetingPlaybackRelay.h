#pragma once
// Re-announces a store's playback changes (what plays, and whether it plays) as the view's
// `changed`, following the view to each new store.

#include "Meetings/Views/MeetingStoreView.h"
#include "Meetings/Store/MeetingStore.h"

#include <QList>
#include <QMetaObject>

namespace korvel {

// Drops `connections` and connects the view's current store, if any; returns that store.
inline MeetingStore* relayMeetingPlayback(MeetingStoreView* view, QList<QMetaObject::Connection>& connections)
{
    for (const auto& connection : std::as_const(connections))
        QObject::disconnect(connection);
    connections.clear();
    MeetingStore* store = view->store();
    if (store)
        for (auto signal : {&MeetingPlaybackControl::isPlayingChanged, &MeetingPlaybackControl::playingMeetingIDChanged})
            connections.append(QObject::connect(&store->playback(), signal, view, &MeetingStoreView::changed));
    return store;
}

} // namespace korvel
