#pragma once
// The two support links of the status menu: the online guides and a feedback mail to the
// support mailbox, pre-filled with Korvel's version and a line naming this system. Both
// addresses are set when Korvel is configured.

#include <QString>
#include <QUrl>

#include <optional>

namespace korvel {

struct KorvelSupportLinks {
    static QUrl guides();
    static QString supportAddress();

    // A mail link with the subject "Korvel feedback" and a body of three empty lines, an
    // em dash, "Korvel <version> (<build>)" and `system`, each line ending in a line feed;
    // a missing or empty version or build reads "unknown". Fully percent-encoded.
    static QUrl feedbackMail(const std::optional<QString>& version, const std::optional<QString>& build,
                             const QString& system, const QString& address = supportAddress());
    // The feedback mail of this build on this system.
    static QUrl feedbackMail();

    // "<NAME> <VERSION_ID> (<kernel release>)" from the text of an os-release file: NAME
    // defaults to "Linux"; a missing version or kernel release is left out.
    static QString systemDescription(const QString& osRelease, const QString& kernelRelease);
    // The description of this system (/etc/os-release, else /usr/lib/os-release).
    static QString currentSystemDescription();
};

} // namespace korvel
