#pragma once
// An output the test pulls by hand: it renders the open stream's source on request. The
// stream may be started, halted and closed on another thread than the test's.

#include "Platform/AudioPlayback/AudioPlaybackOutput.h"

#include <atomic>
#include <vector>

namespace korvel::test {

class FakePlaybackOutput final : public AudioPlaybackOutput {
public:
    explicit FakePlaybackOutput(double rate) : m_rate(rate) {}

    double outputRate() override { return m_rate; }
    std::unique_ptr<AudioPlaybackStream> open(double rate, int channels, AudioPlaybackSource& source) override
    {
        if (rate != m_rate || channels != 1)
            throw AudioPlaybackFailure(QStringLiteral("unexpected format"));
        return std::make_unique<Stream>(*this, source);
    }

    bool hasStream() const { return m_stream != nullptr; }
    bool active() const
    {
        const Stream* stream = m_stream;
        return stream && stream->active;
    }
    // The next `frames` frames of the open stream, as the server would take them.
    std::vector<float> pull(std::size_t frames)
    {
        std::vector<float> samples(frames, -1.0f);
        if (Stream* stream = m_stream)
            stream->source.render(samples.data(), frames);
        return samples;
    }

private:
    struct Stream final : AudioPlaybackStream {
        Stream(FakePlaybackOutput& owner, AudioPlaybackSource& source) : owner(owner), source(source)
        {
            owner.m_stream = this;
        }
        ~Stream() override
        {
            Stream* self = this;
            owner.m_stream.compare_exchange_strong(self, nullptr);
        }
        void setActive(bool value) override { active = value; }
        FakePlaybackOutput& owner;
        AudioPlaybackSource& source;
        std::atomic<bool> active = false;
    };
    double m_rate;
    std::atomic<Stream*> m_stream = nullptr;
};

} // namespace korvel::test
