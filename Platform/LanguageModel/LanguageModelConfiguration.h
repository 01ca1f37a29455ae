#pragma once
// Where the local language-model server is and how Korvel may use it. The file belongs to
// the user: it is read at every availability probe and never rewritten, so a hand edit
// applies while Korvel runs.

#include "Core/Json.h"

#include <QString>
#include <QUrl>

namespace korvel {

struct LanguageModelConfiguration {
    // OpenAI-compatible base URL; `{endpoint}/chat/completions` answers calls. Empty turns notes off.
    QString endpoint = QStringLiteral("http://127.0.0.1:11434/v1");
    // Model to ask for; empty takes the first model the server lists.
    QString model;
    // A host other than this computer is refused unless this is true.
    bool allowRemoteEndpoint = false;
    // Time limit of one answer, in seconds; small CPU-only models are slow.
    double timeoutSeconds = 300;

    // ~/.config/korvel/language-model.json.
    static QString defaultFilePath();
    // The file's settings; a missing file gives the defaults, a malformed one the defaults
    // and a description of the fault in `problem`, or in the log when `problem` is null.
    static LanguageModelConfiguration read(const QString& path, QString* problem = nullptr);
    // Writes the defaults to `path` unless a file is there. Throws KorvelError.
    static void writeDefaultsIfMissing(const QString& path);

    Json toJson() const;
    bool isEnabled() const { return !endpoint.trimmed().isEmpty(); }
    // The endpoint as a URL; invalid unless it is an http or https URL with a host.
    QUrl endpointUrl() const;
    // True for 127.0.0.0/8, ::1 and localhost.
    static bool isLoopbackHost(const QString& host);
    // The endpoint may be used: a loopback host, or any host when remote endpoints are allowed.
    bool endpointAllowed() const;
    // The server's own root for its native routes (/health, /props, /tokenize): the
    // endpoint without a trailing "/v1".
    QUrl serverRoot() const;
};

} // namespace korvel
