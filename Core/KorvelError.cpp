/*
 * Builds the sentences shown for failures from a system description, an errno value, an audio
 * status or a caught exception.
 */
#include "Core/KorvelError.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstring>

namespace korvel {

QString messageWithSystemError(const QString& sentence, const QString& systemDescription)
{
    if (systemDescription.trimmed().isEmpty())
        return sentence;
    return sentence + QLatin1Char(' ') + systemDescription.trimmed();
}

QString systemErrorDescription(int errorNumber)
{
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

bool isDiskFullErrorNumber(int errorNumber)
{
    return errorNumber == ENOSPC || errorNumber == EDQUOT;
}

QString audioStepFailure(const QString& step, long long status)
{
    return audioStepFailure(step, QString::number(status));
}

QString audioStepFailure(const QString& step, const QString& status)
{
    return step + QStringLiteral(" failed (") + status + QStringLiteral(").");
}

QString messageOf(std::exception_ptr error, const QString& fallback)
{
    try {
        // A null pointer must not reach rethrow_exception; it skips the throw and ends at the
        // fallback.
        if (error)
            std::rethrow_exception(error);
    } catch (const KorvelError& e) {
        // This handler has to precede the one for std::exception, its base class, or the stored
        // QString would never be returned directly.
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return fallback;
}

} // namespace korvel
