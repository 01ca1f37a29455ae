#pragma once
// What a failing call of the sound server reports: what kind of failure it was and the
// server's own error code.

#include <QString>

#include <exception>

namespace korvel {

class AudioSystemFailure : public std::exception {
public:
    enum class Kind {
        refused,     // the server turned this application away (no access)
        unreachable, // no sound server answered (none running, or the connection broke)
        missing,     // the device asked for does not exist (no default input, no output)
        failed,      // any other failure; `status` says which
    };

    AudioSystemFailure(Kind kind, int status, QString detail = {});
    Kind kind() const { return m_kind; }
    // The server's error code; 0 when there is none.
    int status() const { return m_status; }
    // The server's description, for logs.
    const QString& detail() const { return m_detail; }
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    Kind m_kind;
    int m_status;
    QString m_detail;
    std::string m_what;
};

} // namespace korvel
