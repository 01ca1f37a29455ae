#pragma once
// The base of the search window's parts (filters, calendar, timeline, selection, question):
// each reads the window's inputs through its `MeetingSearchViewModel` and, after any input
// changed, notifies only those of its properties whose values moved.

#include "Core/PropertyNotifier.h"

#include <QObject>

namespace korvel {

class MeetingSearchViewModel;

class MeetingSearchViewPart : public QObject {
    Q_OBJECT
public:
    // `ownSignals`: the part's notify signals it emits itself.
    MeetingSearchViewPart(MeetingSearchViewModel& view, QByteArrayList ownSignals = {})
        : QObject(nullptr), m_view(view), m_notifier(this, std::move(ownSignals))
    {
    }

    void notifyMoved() { m_notifier.notifyMoved(); }

protected:
    MeetingSearchViewModel& m_view;

private:
    PropertyNotifier m_notifier;
};

} // namespace korvel
