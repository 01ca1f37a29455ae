#pragma once
// Errors are enumerations with one user-facing sentence per case. Code throws
// `Failure<E>` (or a plain `KorvelError` when there is no enumeration) and stores turn
// what they catch into message properties.

#include <QString>

#include <exception>
#include <string>

namespace korvel {

class KorvelError : public std::exception {
public:
    explicit KorvelError(QString message) : m_message(std::move(message)), m_utf8(m_message.toStdString()) {}
    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.c_str(); }

private:
    QString m_message;
    std::string m_utf8;
};

// An error enumeration E needs a free function `QString errorMessage(E)` found by ADL.
template <typename E>
class Failure : public KorvelError {
public:
    explicit Failure(E code) : KorvelError(errorMessage(code)), m_code(code) {}
    Failure(E code, QString message) : KorvelError(std::move(message)), m_code(code) {}
    E code() const { return m_code; }

private:
    E m_code;
};

// A write the disk had no room for; retrying it can succeed once space is freed.
class DiskFullError final : public KorvelError {
public:
    using KorvelError::KorvelError;
};

// The errno values of a full disk or an exhausted quota.
bool isDiskFullErrorNumber(int errorNumber);

// "<sentence> <system description>", as when a file could not be written.
QString messageWithSystemError(const QString& sentence, const QString& systemDescription);
// The system's description of an errno value ("No space left on device").
QString systemErrorDescription(int errorNumber);
// "<step> failed (<status>)." for a failing audio-system call.
QString audioStepFailure(const QString& step, long long status);
// The same with the status already written out (a four-character code such as 'nope').
QString audioStepFailure(const QString& step, const QString& status);
// The message of whatever an operation threw; the fallback for unknown exceptions.
QString messageOf(std::exception_ptr error, const QString& fallback);

} // namespace korvel
