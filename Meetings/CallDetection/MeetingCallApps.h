#pragma once
// The known call applications and browsers, and how a process that records from the
// microphone is matched to one of them.

#include "Meetings/CallDetection/MeetingCallApp.h"
#include "Platform/RunningApplications.h"

#include <QString>

#include <optional>
#include <vector>

namespace korvel::MeetingCallApps {

// The row an identifier belongs to: after mapping a Linux identity (binary, desktop id,
// Flatpak id) through the alias table, the first row whose identifier equals it or is
// followed in it by "." ("us.zoom.xos" is Zoom, "us.zoomer" nothing).
std::optional<MeetingCallApp> lookup(const QString& identifier);

// The call application of one recording process, from the application responsible for it
// (none when it could not be found) and the identifier its stream gave (none when absent).
std::optional<MeetingCallApp> application(const std::optional<RunningApplication>& responsible,
                                          const std::optional<QString>& bundleIdentifier);

// One entry per identifier (the first wins), call applications before browsers, each group
// in the given order.
std::vector<MeetingCallApp> holders(const std::vector<MeetingCallApp>& applications);

} // namespace korvel::MeetingCallApps
