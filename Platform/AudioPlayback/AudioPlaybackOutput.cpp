/*
 * Converts the message to UTF-8 up front, so the noexcept what() only hands out a pointer.
 */
#include "Platform/AudioPlayback/AudioPlaybackOutput.h"

namespace korvel {

AudioPlaybackFailure::AudioPlaybackFailure(QString message)
    : m_message(std::move(message)), m_what(m_message.toStdString())
{
}

} // namespace korvel
