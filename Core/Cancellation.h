#pragma once
// Cooperative cancellation: long work checks its token between steps and throws
// `Cancelled`, which every catch site rethrows unchanged.

#include <atomic>
#include <exception>
#include <memory>

namespace korvel {

class Cancelled : public std::exception {
public:
    const char* what() const noexcept override { return "cancelled"; }
};

class CancellationToken {
public:
    CancellationToken() = default; // a token that is never cancelled
    bool isCancelled() const { return m_flag && m_flag->load(std::memory_order_acquire); }
    void throwIfCancelled() const
    {
        if (isCancelled())
            throw Cancelled();
    }

private:
    friend class CancellationSource;
    explicit CancellationToken(std::shared_ptr<std::atomic<bool>> flag) : m_flag(std::move(flag)) {}
    std::shared_ptr<std::atomic<bool>> m_flag;
};

class CancellationSource {
public:
    CancellationSource() : m_flag(std::make_shared<std::atomic<bool>>(false)) {}
    CancellationToken token() const { return CancellationToken(m_flag); }
    void cancel() { m_flag->store(true, std::memory_order_release); }
    bool isCancelled() const { return m_flag->load(std::memory_order_acquire); }

private:
    std::shared_ptr<std::atomic<bool>> m_flag;
};

// True when `error` holds a Cancelled.
bool isCancellation(std::exception_ptr error);

} // namespace korvel
