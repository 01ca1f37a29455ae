#pragma once
// Launch at login as an XDG autostart entry: "$XDG_CONFIG_HOME/autostart/
// <desktop id>.desktop" (~/.config/autostart when the variable is unset or not
// absolute) whose Exec runs this executable.

#include "Shared/LoginItem/LoginItemService.h"

#include <QString>

namespace korvel {

class LinkOpener;

class AutostartLoginItem final : public LoginItemService {
public:
    // `executablePath` is the program the entry starts; empty means the running one. The
    // autostart folder opens through `links`; without it, it does not open.
    explicit AutostartLoginItem(QString executablePath = {}, LinkOpener* links = nullptr);

    static QString autostartDirectory();
    QString entryPath() const;
    const QString& executablePath() const { return m_executablePath; }

    // notRegistered without an entry or when it is switched off (Hidden=true or
    // X-GNOME-Autostart-enabled=false); enabled when it runs this executable;
    // notFound when it runs something else or cannot be read. Never requiresApproval.
    Status status() const override;
    // Writes the entry atomically, replacing any other entry of the same name.
    void registerItem() override;
    // Removes the entry; no entry is fine.
    void unregisterItem() override;
    // Opens the autostart folder in the file manager.
    void openSettings() override;

private:
    QString m_executablePath;
    LinkOpener* m_links;
};

} // namespace korvel
