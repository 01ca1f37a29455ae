/*
 * Formats a tap failure's message once, so what() only returns stored text.
 */
#include "Platform/AudioCapture/SystemAudioTap.h"

namespace korvel {

// m_what reads m_detail, so m_detail must stay declared before it.
SystemAudioTapFailure::SystemAudioTapFailure(Step step, int status, AudioSystemFailure::Kind kind, QString detail)
    : m_step(step), m_status(status), m_kind(kind), m_detail(std::move(detail)),
      m_what(QStringLiteral("system audio tap, step %1: %2 (%3)")
                 .arg(int(step))
                 .arg(m_detail)
                 .arg(status)
                 .toStdString())
{
}

} // namespace korvel
