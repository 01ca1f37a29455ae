#pragma once
// How the user left the welcome guide, kept in the user defaults, and whether the guide
// opens by itself after launch. The key is read afresh on every call.

#include "Core/RawEnum.h"

#include <QString>

#include <optional>

namespace korvel {

class UserDefaults;

class KorvelOnboardingGate {
public:
    enum class Progress {
        pending,         // fresh install: the guide was neither finished nor dismissed
        completed,       // Finish on the last step
        skipped,         // skipped, dismissed with Escape or closed while still pending
        existingInstall, // preferences or data already existed when the key was first seeded
    };
    static constexpr char key[] = "korvel.onboarding.v1";
    // The desktop id of the sandboxed build, whose data folder is "Korvel Sandbox".
    static constexpr char sandboxIdentifier[] = "app.korvel.sandbox";

    explicit KorvelOnboardingGate(UserDefaults& defaults) : m_defaults(&defaults) {}

    // The stored value when it is one of the four strings exactly, else nullopt.
    std::optional<Progress> progress() const;
    // Stores "existingInstall" or "pending" unless a valid value is stored. The preferences
    // test runs first, the data test only when it is false. `dataHome` is the folder that
    // holds the application's data folder; the test never creates anything.
    void seed(const std::optional<QString>& dataHome, const std::optional<QString>& identifier);
    // The same for this account: its data home and Korvel's desktop id.
    void seed();
    // True while the guide should open after launch: pending, missing or invalid.
    bool opensAtLaunch() const;
    // Finish writes "completed" always; a dismissal writes "skipped" only over a missing,
    // pending or invalid value.
    void finish(bool skipped);

    // A "korvel." key other than the gate's own, or a key older versions wrote.
    static bool hasExistingPreferences(const UserDefaults& defaults);
    // Whether anything exists at the data folder below `dataHome`.
    static bool hasExistingData(const std::optional<QString>& dataHome, const std::optional<QString>& identifier);

private:
    UserDefaults* m_defaults;
};

template <>
struct RawValues<KorvelOnboardingGate::Progress> {
    using P = KorvelOnboardingGate::Progress;
    static constexpr std::array cases{RawCase{P::pending, "pending"}, RawCase{P::completed, "completed"},
                                      RawCase{P::skipped, "skipped"}, RawCase{P::existingInstall, "existingInstall"}};
};

} // namespace korvel
