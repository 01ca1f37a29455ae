/*
 * Builds the what() text at construction, from m_detail because `detail` has already been moved
 * from.
 */
#include "Platform/AudioCapture/AudioSystemFailure.h"

namespace korvel {

AudioSystemFailure::AudioSystemFailure(Kind kind, int status, QString detail)
    : m_kind(kind), m_status(status), m_detail(std::move(detail)),
      m_what(QStringLiteral("sound server: %1 (%2)").arg(m_detail).arg(status).toStdString())
{
}

} // namespace korvel
