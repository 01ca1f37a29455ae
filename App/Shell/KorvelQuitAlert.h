#pragma once
// The alert a quit shows while a meeting recording starts or runs: a modal message box that
// returns the user's answer.

#include "App/Shell/KorvelQuitController.h"

namespace korvel {

KorvelQuitController::AlertAnswer showQuitAlert(KorvelQuitController::Alert alert);

} // namespace korvel
