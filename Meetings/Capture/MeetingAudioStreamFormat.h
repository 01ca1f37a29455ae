#pragma once
// What an audio source delivers to a ring: its sample layout and the buffers of one
// callback. Samples are laid out either interleaved in one buffer, or planar with one
// buffer per channel.

#include <cstdint>
#include <span>

namespace korvel {

struct MeetingAudioStreamFormat {
    enum class Encoding { float32, integer16, integer32 };
    Encoding encoding = Encoding::float32;
    double sampleRate = 0;
    int channels = 0;
    bool interleaved = true;

    static MeetingAudioStreamFormat float32(double sampleRate, int channels, bool interleaved = true)
    {
        return {Encoding::float32, sampleRate, channels, interleaved};
    }
};

// One buffer of a callback: `channels` interleaved channels of 32-bit floats.
struct MeetingAudioBuffer {
    int channels = 1;
    std::uint32_t byteSize = 0;
    const float* data = nullptr;
};

using MeetingAudioBufferList = std::span<const MeetingAudioBuffer>;

} // namespace korvel
