/*
 * Builds the translated sentences for a spectrum that can't start. spectrumAudioSystemMessage()
 * first looks at the kind of failure: two kinds have a fixed sentence, and the others join the
 * step's name from spectrumStepName() with the status text from describeAudioStatus().
 */
#include "Modules/Media/MediaSpectrumCaptureError.h"

#include <QCoreApplication>

namespace korvel {

QString errorMessage(MediaSpectrumCaptureError error)
{
    switch (error) {
    case MediaSpectrumCaptureError::audioSystem:
        // The bare case carries no step or status, so this assumes createTap and 0, and the status
        // reads "0".
        return spectrumAudioSystemMessage(SystemAudioTapFailure::Step::createTap, 0, AudioSystemFailure::Kind::failed);
    case MediaSpectrumCaptureError::unsupportedFormat:
        return QCoreApplication::translate("MediaSpectrumCaptureError", "The system audio mix uses an unsupported format.");
    }
    // Reached only by a value outside the enumerators. Without a default label, compilers can warn
    // when a new enumerator has no case here.
    return {};
}

QString spectrumStepName(SystemAudioTapFailure::Step step)
{
    using Step = SystemAudioTapFailure::Step;
    switch (step) {
    case Step::createTap:
        //: A sound-server step, shown as “<step> failed (<code>).”
        return QCoreApplication::translate("MediaSpectrumCaptureError", "Create system audio tap");
    case Step::readFormat:
        //: A sound-server step, shown as “<step> failed (<code>).”
        return QCoreApplication::translate("MediaSpectrumCaptureError", "Read system audio format");
    case Step::createDevice:
        //: A sound-server step, shown as “<step> failed (<code>).”
        return QCoreApplication::translate("MediaSpectrumCaptureError", "Create system audio capture device");
    case Step::createCallback:
        //: A sound-server step, shown as “<step> failed (<code>).”
        return QCoreApplication::translate("MediaSpectrumCaptureError", "Create system audio callback");
    case Step::start:
        //: A sound-server step, shown as “<step> failed (<code>).”
        return QCoreApplication::translate("MediaSpectrumCaptureError", "Start system audio capture");
    }
    return {};
}

// Reads the status as four characters, most significant byte first: 0x61626364 becomes 'abcd' in
// quotes. The conversion to unsigned keeps the sign bit out of the shifts.
QString describeAudioStatus(std::int32_t status)
{
    const auto bits = std::uint32_t(status);
    QByteArray code;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const auto byte = char((bits >> shift) & 0xff);
        // One unprintable byte turns the whole status into decimal, and the characters gathered so
        // far are dropped. For -1 the first byte is 0xff, which fails this test whether char is
        // signed (-1) or unsigned (255), so the result is "-1".
        if (byte < 32 || byte > 126)
            return QString::number(status);
        code.append(byte);
    }
    return QLatin1Char('\'') + QString::fromLatin1(code) + QLatin1Char('\'');
}

QString spectrumAudioSystemMessage(SystemAudioTapFailure::Step step, std::int32_t status, AudioSystemFailure::Kind kind)
{
    // A refused or unreachable server gets a sentence telling the user what to do, and the step
    // and status are ignored. The remaining kinds leave the switch and report both.
    switch (kind) {
    case AudioSystemFailure::Kind::refused:
        return QCoreApplication::translate(
            "MediaSpectrumCaptureError",
            "Computer audio recording access was denied. Allow Korvel in system settings, then try again.");
    case AudioSystemFailure::Kind::unreachable:
        return QCoreApplication::translate("MediaSpectrumCaptureError",
                                           "No sound server answers. Start PulseAudio or PipeWire to see the spectrum.");
    case AudioSystemFailure::Kind::missing:
    case AudioSystemFailure::Kind::failed:
        break;
    }
    return audioStepFailure(spectrumStepName(step), describeAudioStatus(status));
}

} // namespace korvel
