/*
 * Carries the result of a call from where it ran to where it is read. captureOutcome runs the work
 * and stores its value or its exception; the reader asks ok or calls get, which throws the stored
 * exception on the reader's side.
 */
#pragma once
// The result of work run elsewhere: a value or the exception it threw.

#include "Core/Cancellation.h"

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace korvel {

// get needs an Outcome made by success or failure: a default-constructed one holds neither value
// nor error.
template <typename T>
class Outcome {
public:
    static Outcome success(T value) { Outcome o; o.m_value.emplace(std::move(value)); return o; }
    static Outcome failure(std::exception_ptr error) { Outcome o; o.m_error = error; return o; }

    bool ok() const { return m_value.has_value(); }
    bool cancelled() const { return isCancellation(m_error); }
    std::exception_ptr error() const { return m_error; }
    // The value, or the stored exception rethrown.
    T& get()
    {
        if (m_error)
            std::rethrow_exception(m_error);
        return *m_value;
    }

private:
    // The optional lets T do without a default constructor.
    std::optional<T> m_value;
    std::exception_ptr m_error;
};

// With no value to store, success is the absence of an error, so a null pointer given to failure
// reads as success.
template <>
class Outcome<void> {
public:
    static Outcome success() { return Outcome(); }
    static Outcome failure(std::exception_ptr error) { Outcome o; o.m_error = error; return o; }
    bool ok() const { return !m_error; }
    bool cancelled() const { return isCancellation(m_error); }
    std::exception_ptr error() const { return m_error; }
    void get() const
    {
        if (m_error)
            std::rethrow_exception(m_error);
    }

private:
    std::exception_ptr m_error;
};

// Runs `work` and captures its result or exception.
template <typename F>
auto captureOutcome(F&& work) -> Outcome<std::invoke_result_t<F>>
{
    using T = std::invoke_result_t<F>;
    try {
        if constexpr (std::is_void_v<T>) {
            work();
            return Outcome<void>::success();
        } else {
            // Storing the value happens inside the try as well, so an exception from moving it is
            // captured too.
            return Outcome<T>::success(work());
        }
    } catch (...) {
        return Outcome<T>::failure(std::current_exception());
    }
}

} // namespace korvel
