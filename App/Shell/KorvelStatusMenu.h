#pragma once
// The items of the tray item's menu, decided without any widget so the order, the shortcut
// labels and the "Mark moment" states test as data.

#include <QList>
#include <QString>

#include <optional>

namespace korvel {

enum class StatusMenuAction {
    none, // a separator
    showKorvel,
    togglePin,
    showModule,
    showMeetingSearch,
    markMoment,
    showSettings,
    checkForUpdates,
    showOnboarding,
    openGuides,
    sendFeedback,
    quit,
};

struct StatusMenuModule {
    QString id;
    QString title;
    QString symbol;
};

struct StatusMenuInputs {
    QList<StatusMenuModule> modules; // the enabled modules, in the user's order
    std::optional<QString> meetingSearchShortcut; // the hot key's label; none without one
    std::optional<QString> markMomentShortcut;
    bool isRecording = false; // a meeting records
    bool isPaused = false;
    bool isStopping = false;
    bool canCheckForUpdates = false; // the updater can start a check now
};

struct StatusMenuEntry {
    StatusMenuAction action = StatusMenuAction::none;
    QString title;
    QString shortcut; // "Ctrl+Shift+D"; empty for none
    QString moduleID;
    QString symbol;
    bool visible = true;
    bool enabled = true;

    bool isSeparator() const { return action == StatusMenuAction::none; }
};

// The whole menu, in order.
QList<StatusMenuEntry> statusMenuEntries(const StatusMenuInputs& inputs);
// "Mark moment" as it shows when the menu opens: hidden unless a meeting records, disabled
// while that recording is paused or stopping.
void updateMarkMomentEntry(StatusMenuEntry& entry, const StatusMenuInputs& inputs);
// "Check for Updates…" as it shows when the menu opens: disabled while no check can start.
void updateCheckForUpdatesEntry(StatusMenuEntry& entry, const StatusMenuInputs& inputs);

} // namespace korvel
