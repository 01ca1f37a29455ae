#pragma once
// A language identifier that gives one fixed guess and counts its calls; `onIdentify`
// runs on each call (a test can cancel a retrieval from there).

#include "Platform/LanguageIdentification/LanguageIdentifier.h"

#include <atomic>
#include <functional>
#include <mutex>

namespace korvel::test {

class FakeLanguageIdentifier final : public LanguageIdentifier {
public:
    explicit FakeLanguageIdentifier(LanguageGuess guess = {QStringLiteral("en"), 100, true}) : m_guess(guess) {}

    LanguageGuess identify(const QString& text) const override
    {
        ++m_calls;
        {
            const std::lock_guard lock(m_mutex);
            m_lastText = text;
        }
        if (onIdentify)
            onIdentify();
        return m_guess;
    }

    int calls() const { return m_calls; }
    QString lastText() const
    {
        const std::lock_guard lock(m_mutex);
        return m_lastText;
    }
    std::function<void()> onIdentify;

private:
    LanguageGuess m_guess;
    mutable std::atomic<int> m_calls{0};
    mutable std::mutex m_mutex;
    mutable QString m_lastText;
};

} // namespace korvel::test
