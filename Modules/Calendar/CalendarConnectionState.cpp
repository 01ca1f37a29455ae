/*
 * Maps the raw access status, together with the previous state or the answer to a request, to the
 * connection state. Each entry point asks `determined` for a settled answer and differs only in
 * what it does when there is none.
 */
#include "Modules/Calendar/CalendarConnectionState.h"

#include <QCoreApplication>

namespace korvel {

namespace {

using Case = CalendarConnectionState::Case;

// Determined statuses map the same way in every situation; nullopt for not determined and
// unknown values.
std::optional<Case> determined(int status)
{
    switch (status) {
    case 1:
    case 2:
    case 4: return Case::denied;
    case 3: return Case::connected;
    default: return std::nullopt;
    }
}

} // namespace

QString CalendarConnectionState::notGrantedMessage()
{
    return QCoreApplication::translate("CalendarStore", "The system did not grant Calendar access. Try again.");
}

CalendarConnectionState CalendarConnectionState::atCreation(int status)
{
    return of(determined(status).value_or(Case::disconnected));
}

CalendarConnectionState CalendarConnectionState::onRefresh(const CalendarConnectionState& current, int status)
{
    if (const auto mapped = determined(status))
        return of(*mapped);
    // While access is undecided, a refresh must not drop a running request or the message of a
    // failure. An unknown status gets no such protection and resets to disconnected.
    if (status == 0 && (current.value == Case::connecting || current.value == Case::connected
                        || current.value == Case::failed))
        return current;
    return of(Case::disconnected);
}

CalendarConnectionState CalendarConnectionState::afterRequest(bool granted, int status)
{
    if (granted)
        return of(Case::connected);
    // A refusal still consults the status, so a settled answer wins over the retry message.
    if (const auto mapped = determined(status))
        return of(*mapped);
    return failed(notGrantedMessage());
}

} // namespace korvel
