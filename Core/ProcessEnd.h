#pragma once
// The process's end. Once it has begun, waits for workers to end or to finish their work share
// a budget of a few seconds, and a wait once it is spent still lasts a moment; a worker still busy
// then (a read stuck on a hung network mount) is left running, and the process must then end by
// std::_Exit, so that no destructor runs under that worker's feet.

#include <QString>

#include <chrono>
#include <optional>

namespace korvel::processEnd {

// How long the waits at the end last together, from its beginning.
inline constexpr std::chrono::milliseconds kWaitBudget{3000};
// How long one wait lasts once the budget is spent.
inline constexpr std::chrono::milliseconds kLeastWait{100};

// The end has begun: the event loop has ended and everything is being taken down. Any thread;
// the budget counts from the first call.
void begin();

// How long a wait that begins now may last: without bound (nullopt) before the end, then what
// is left of the budget, kLeastWait at the least.
std::optional<std::chrono::milliseconds> waitBound();

// `worker` did not end within its wait and is left running: says so in the log, naming it.
void leaveToExit(const QString& worker);
// Some worker was left running; the process must end by std::_Exit.
bool leftWorkBehind();

} // namespace korvel::processEnd
