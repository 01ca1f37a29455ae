#pragma once
// Log category of the language-model client. Lines name the call and the problem, never
// a prompt or an answer.

#include "Core/Log.h"

KORVEL_DECLARE_LOG(lcLanguageModel)
