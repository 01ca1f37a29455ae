#pragma once
// What the updater shows people: the answer to a check they started, and an update found by
// an automatic check that they have to accept.

#include <QString>

#include <functional>

namespace korvel {

class UpdatePrompt {
public:
    virtual ~UpdatePrompt() = default;
    // Korvel is up to date.
    virtual void showUpToDate() = 0;
    // Version `displayVersion` is available. `install` downloads and installs it and relaunches;
    // it is empty where this copy cannot install updates itself, and the prompt only informs.
    virtual void showAvailable(const QString& displayVersion, std::function<void()> install) = 0;
    // The check failed; `sentence` says why.
    virtual void showFailure(const QString& sentence) = 0;
};

} // namespace korvel
