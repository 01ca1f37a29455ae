#pragma once
// The desktop's settings program: starting it, and finding its window on screen.

#include <QRect>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace korvel {

// The settings programs looked for, in order of preference.
const std::vector<QString>& systemSettingsPrograms();

// Starts the first settings program found on PATH, without a shell; false when none started.
bool openSystemSettings();

// The processes that run one of the settings programs.
std::vector<std::int64_t> systemSettingsProcesses();

// The frame, in X root coordinates, of the frontmost viewable normal window owned by one of
// `pids`: the window manager's stacking list, else the root's children in stacking order.
// None without an X display or without such a window.
std::optional<QRect> frontWindowFrame(const std::vector<std::int64_t>& pids);

// Whether a compositing manager runs on the default screen, so translucent windows show through.
bool isCompositing();

// Whether this session lets Korvel send synthetic input. X11 asks no permission for it.
bool isSyntheticInputTrusted();

} // namespace korvel
