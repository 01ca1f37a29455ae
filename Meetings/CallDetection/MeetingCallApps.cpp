/*
 * Decides whether a recording process belongs to a known call application or browser, and reduces
 * a list of such applications to distinct ones. An identity is first mapped by aliases() onto the
 * identifier of a table row, then matched against entries(); the result carries the row's
 * identifier, so different Linux names of one application come out equal. application() applies
 * this to the responsible application before the process's own identity, with special cases for
 * Safari web apps and WebKit processes. holders() relies on those shared identifiers to drop
 * duplicates.
 */
#include "Meetings/CallDetection/MeetingCallApps.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>

namespace korvel::MeetingCallApps {

namespace {

// One known application. Several rows may share a display name, but each has its own identifier,
// which is what tells applications apart.
struct Entry {
    QString identifier;
    QString name;
    bool isBrowser;
};

// Call applications first, then browsers. Rows of applications that Linux does not have
// keep their place; nothing maps onto them.
const std::vector<Entry>& entries()
{
    // Built once, on first use, so a translated name is the one of the language loaded at that
    // moment.
    static const std::vector<Entry> table = [] {
        // Takes the name as a QString so that a translated one can be passed; the two helpers
        // below cover the fixed names.
        const auto row = [](const char* identifier, QString name, bool isBrowser) {
            return Entry{QString::fromLatin1(identifier), std::move(name), isBrowser};
        };
        const auto app = [&](const char* identifier, const char* name) {
            return row(identifier, QString::fromUtf8(name), false);
        };
        const auto browser = [&](const char* identifier, const char* name) {
            return row(identifier, QString::fromUtf8(name), true);
        };
        // lookup() returns the first row that matches, so the order counts if an identifier is
        // ever added that extends another one by a dot and more.
        return std::vector<Entry>{
            app("us.zoom", "Zoom"),
            app("com.microsoft.teams2", "Microsoft Teams"),
            app("com.microsoft.teams", "Microsoft Teams"),
            app("com.apple.FaceTime", "FaceTime"),
            app("com.apple.avconferenced", "FaceTime"),
            //: Name of Apple’s Phone app
            row("com.apple.mobilephone", QCoreApplication::translate("korvel::MeetingCallApps", "Phone"), false),
            app("com.tinyspeck.slackmacgap", "Slack"),
            app("com.hnc.Discord", "Discord"),
            app("com.hnc.DiscordPTB", "Discord"),
            app("com.hnc.DiscordCanary", "Discord"),
            app("com.cisco.webexmeetingsapp", "Webex"),
            app("com.webex.meetingmanager", "Webex"),
            app("Cisco-Systems.Spark", "Webex"),
            app("com.skype.skype", "Skype"),
            app("com.microsoft.SkypeForBusiness", "Skype"),
            app("net.whatsapp.WhatsApp", "WhatsApp"),
            app("desktop.WhatsApp", "WhatsApp"),
            app("ru.keepcoder.Telegram", "Telegram"),
            app("org.telegram.desktop", "Telegram"),
            app("com.tdesktop.Telegram", "Telegram"),
            app("org.whispersystems.signal-desktop", "Signal"),
            browser("com.google.Chrome", "Google Chrome"),
            browser("org.chromium.Chromium", "Chromium"),
            browser("com.apple.Safari", "Safari"),
            browser("com.apple.SafariTechnologyPreview", "Safari"),
            browser("com.microsoft.edgemac", "Microsoft Edge"),
            browser("company.thebrowser.Browser", "Arc"),
            browser("company.thebrowser.dia", "Dia"),
            browser("com.brave.Browser", "Brave"),
            browser("org.mozilla.firefox", "Firefox"),
            browser("org.mozilla.firefoxdeveloperedition", "Firefox"),
            browser("org.mozilla.nightly", "Firefox"),
            browser("com.operasoftware.Opera", "Opera"),
            browser("com.operasoftware.OperaGX", "Opera"),
            browser("com.vivaldi.Vivaldi", "Vivaldi"),
        };
    }();
    return table;
}

// Linux identities of the same clients and browsers: executable names, desktop ids and
// Flatpak ids, each mapped onto the identifier of its row.
const QHash<QString, QString>& aliases()
{
    static const QHash<QString, QString> table = [] {
        // The first string of each group must be the identifier of a row in entries(), or its
        // names lead nowhere. Names are matched with case, hence both "discord" and "Discord". A
        // Flatpak id that already equals a row's identifier, such as "org.chromium.Chromium",
        // needs no alias.
        const std::pair<const char*, std::vector<const char*>> groups[] = {
            {"us.zoom", {"zoom", "ZoomLauncher", "Zoom", "us.zoom.Zoom"}},
            {"com.microsoft.teams2", {"teams-for-linux", "com.github.IsmaelMartinez.teams_for_linux"}},
            {"com.microsoft.teams", {"teams", "microsoft-teams"}},
            {"com.tinyspeck.slackmacgap", {"slack", "com.slack.Slack"}},
            {"com.hnc.Discord", {"discord", "Discord", "com.discordapp.Discord"}},
            {"com.hnc.DiscordPTB", {"discord-ptb", "DiscordPTB", "com.discordapp.DiscordPTB"}},
            {"com.hnc.DiscordCanary", {"discord-canary", "DiscordCanary", "com.discordapp.DiscordCanary"}},
            {"com.cisco.webexmeetingsapp", {"webex", "CiscoCollabHost", "com.cisco.Webex"}},
            {"com.skype.skype", {"skypeforlinux", "skype", "com.skype.Client"}},
            {"org.telegram.desktop", {"telegram-desktop", "Telegram"}},
            {"org.whispersystems.signal-desktop", {"signal-desktop", "org.signal.Signal"}},
            {"com.google.Chrome", {"chrome", "google-chrome", "google-chrome-stable", "google-chrome-beta"}},
            {"org.chromium.Chromium", {"chromium", "chromium-browser"}},
            {"com.microsoft.edgemac", {"msedge", "microsoft-edge", "microsoft-edge-stable", "com.microsoft.Edge"}},
            {"com.brave.Browser", {"brave", "brave-browser"}},
            {"org.mozilla.firefox", {"firefox", "firefox-esr", "firefox-bin", "org.mozilla.firefox_esr"}},
            {"org.mozilla.firefoxdeveloperedition", {"firefox-developer-edition"}},
            {"org.mozilla.nightly", {"firefox-nightly"}},
            {"com.operasoftware.Opera", {"opera", "com.opera.Opera"}},
            {"com.vivaldi.Vivaldi", {"vivaldi", "vivaldi-bin", "vivaldi-stable"}},
        };
        QHash<QString, QString> map;
        // Turns the groups around into one entry per name: "firefox-esr" and "firefox-bin" both
        // lead to "org.mozilla.firefox". A name listed under two rows would keep the later one.
        for (const auto& [row, names] : groups)
            for (const char* name : names)
                map.insert(QString::fromLatin1(name), QString::fromLatin1(row));
        return map;
    }();
    return table;
}

MeetingCallApp fromEntry(const Entry& entry)
{
    return {entry.name, entry.identifier, entry.isBrowser};
}

const QString kSafariIdentifier = QStringLiteral("com.apple.Safari");
const QString kSafariName = QStringLiteral("Safari");
// Has no closing dot, so whatever follows "WebApp" is accepted; the WebKit prefix below ends in a
// dot and needs a further component.
const QString kSafariWebAppPrefix = QStringLiteral("com.apple.Safari.WebApp");
const QString kWebKitPrefix = QStringLiteral("com.apple.WebKit.");

} // namespace

std::optional<MeetingCallApp> lookup(const QString& identifier)
{
    if (identifier.isEmpty())
        return std::nullopt;
    // An identifier without an alias stands for itself.
    const QString key = aliases().value(identifier, identifier);
    // A row matches its exact identifier or one that continues it after a dot.
    // "com.google.Chrome.beta" has a dot at index 17, just past "com.google.Chrome", and counts as
    // Chrome. "com.hnc.DiscordPTB" has a "P" at index 15, past "com.hnc.Discord", so it is left to
    // its own row.
    for (const Entry& entry : entries())
        if (key == entry.identifier
            || (key.size() > entry.identifier.size() && key.startsWith(entry.identifier)
                && key.at(entry.identifier.size()) == QLatin1Char('.')))
            return fromEntry(entry);
    return std::nullopt;
}

std::optional<MeetingCallApp> application(const std::optional<RunningApplication>& responsible,
                                          const std::optional<QString>& bundleIdentifier)
{
    // Without a responsible application the id is empty, which passes the next two checks without
    // a match and leaves the decision to `bundleIdentifier`.
    const QString responsibleId = responsible ? responsible->identifier : QString();
    const QString responsibleName =
        responsible && !responsible->name.isEmpty() ? responsible->name : kSafariName;
    // Must come before the lookup: these identifiers continue "com.apple.Safari" after a dot, so
    // the Safari row would claim them and the web app would lose its own name and identifier.
    if (responsibleId.startsWith(kSafariWebAppPrefix))
        return MeetingCallApp{responsibleName, responsibleId, true};
    // The responsible application goes first, so a helper process is reported as the application
    // it works for.
    if (auto found = lookup(responsibleId))
        return found;
    if (!bundleIdentifier)
        return std::nullopt;
    if (auto found = lookup(*bundleIdentifier))
        return found;
    // A WebKit process records for whichever application shows the page. That application is
    // reported under its own identifier even though the table does not know it, and marked as a
    // browser; if it has no identifier, Safari's stands in, and likewise for a missing name.
    if (bundleIdentifier->startsWith(kWebKitPrefix))
        return MeetingCallApp{responsibleName, responsibleId.isEmpty() ? kSafariIdentifier : responsibleId, true};
    return std::nullopt;
}

std::vector<MeetingCallApp> holders(const std::vector<MeetingCallApp>& applications)
{
    std::vector<MeetingCallApp> kept;
    // Keeps the first of each identifier. Names are not compared, so the two Microsoft Teams rows
    // remain two applications.
    for (const MeetingCallApp& app : applications)
        if (std::none_of(kept.begin(), kept.end(),
                         [&](const MeetingCallApp& other) { return other.bundleIdentifier == app.bundleIdentifier; }))
            kept.push_back(app);
    // Call applications move ahead of browsers, and each group keeps its order: Firefox, Zoom,
    // Zoom, Slack becomes Zoom, Slack, Firefox.
    std::stable_partition(kept.begin(), kept.end(), [](const MeetingCallApp& app) { return !app.isBrowser; });
    return kept;
}

} // namespace korvel::MeetingCallApps
