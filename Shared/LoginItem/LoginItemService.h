#pragma once
// The desktop's service that opens an application at login.

namespace korvel {

class LoginItemService {
public:
    enum class Status {
        notRegistered,    // no entry, or one the user switched off
        enabled,          // an entry that opens this application
        requiresApproval, // registered, but the user must allow it in system settings
        notFound,         // an entry exists but does not open this application
    };

    virtual ~LoginItemService() = default;
    // Reading the status cannot fail.
    virtual Status status() const = 0;
    // Both throw KorvelError with a user-facing message and leave the service as it was.
    virtual void registerItem() = 0;
    virtual void unregisterItem() = 0;
    // Shows where the user manages login items.
    virtual void openSettings() = 0;
};

} // namespace korvel
