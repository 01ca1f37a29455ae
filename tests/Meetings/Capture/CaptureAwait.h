#pragma once
// Waits on the main thread for an operation that reports through a completion.

#include "Core/KorvelError.h"
#include "Core/Outcome.h"
#include "tests/support/TestSupport.h"

#include <QObject>

#include <functional>
#include <optional>
#include <stdexcept>

namespace korvel::test {

// Runs `operation(context, completion)` and pumps the event loop until the completion ran.
template <typename T>
Outcome<T> await(const std::function<void(QObject*, std::function<void(Outcome<T>)>)>& operation)
{
    std::optional<Outcome<T>> result;
    QObject context;
    operation(&context, [&](Outcome<T> outcome) { result = std::move(outcome); });
    pumpUntil([&] { return result.has_value(); }, 20000);
    if (!result)
        return Outcome<T>::failure(std::make_exception_ptr(std::runtime_error("no completion")));
    return std::move(*result);
}

// The message of a failed outcome, or "ok".
template <typename T>
QString messageOf(const Outcome<T>& outcome)
{
    if (outcome.ok())
        return QStringLiteral("ok");
    return korvel::messageOf(outcome.error(), QStringLiteral("unknown"));
}

} // namespace korvel::test
