#pragma once
// The state of calendar access as the agenda shows it, and how access answers map to it.

#include <QString>

namespace korvel {

struct CalendarConnectionState {
    enum class Case { failed, disconnected, connecting, connected, denied };

    Case value = Case::disconnected;
    // The sentence shown for `failed`; empty otherwise.
    QString message;

    static CalendarConnectionState failed(const QString& message) { return {Case::failed, message}; }
    static CalendarConnectionState of(Case value) { return {value, {}}; }
    // The sentence of a request that was not granted while access is still undecided.
    static QString notGrantedMessage();

    // `status` is the raw access status: not determined 0, restricted 1, denied 2, full 3,
    // write only 4; other values are unknown.
    static CalendarConnectionState atCreation(int status);
    static CalendarConnectionState onRefresh(const CalendarConnectionState& current, int status);
    static CalendarConnectionState afterRequest(bool granted, int status);

    bool operator==(const CalendarConnectionState&) const = default;
};

} // namespace korvel
