/*
 * Plays back a test's settings through the speech framework interface. Each module made takes
 * copies of the script, gate and hook as they are at that moment, and shares a Record with the
 * framework, so the test can watch and steer it from outside. Samples go into the Record;
 * finalising sends the script down the Record's channel and ends it, while cancelling only ends
 * it. The plain settings carry no lock, so set them before the calls that read them.
 */
#include "tests/support/FakeSpeechFramework.h"

#include "Platform/Speech/SpeechLocale.h"

namespace korvel::test {

namespace {

class FakeModule : public SpeechModule {
public:
    FakeModule(std::shared_ptr<FakeSpeechFramework::Record> record, std::vector<SpeechResult> script,
               std::shared_future<void> gate, std::function<void(FakeSpeechFramework::Record&)> whenFinalizing,
               bool keepSamples)
        : m_record(std::move(record)), m_script(std::move(script)), m_gate(std::move(gate)),
          m_whenFinalizing(std::move(whenFinalizing)), m_keepSamples(keepSamples), m_channel(m_record->channel)
    {
    }
    const SpeechModuleConfiguration& configuration() const override { return m_record->configuration; }
    void setContextualStrings(const QStringList& strings) override { m_record->contextualStrings = strings; }
    void analyze(std::span<const std::int16_t> samples) override
    {
        m_record->samples += std::int64_t(samples.size());
        if (m_keepSamples) {
            std::lock_guard lock(m_record->samplesMutex);
            m_record->given.insert(m_record->given.end(), samples.begin(), samples.end());
        }
    }
    void finalizeUtterance() override { ++m_record->utterancesEnded; }
    void finalizeAndFinish() override
    {
        if (m_whenFinalizing)
            m_whenFinalizing(*m_record);
        if (m_gate.valid())
            m_gate.wait();
        // Set after the gate opens and before the first push, so whoever receives a scripted
        // result already finds finalized true.
        m_record->finalized = true;
        for (const SpeechResult& result : m_script)
            m_channel->push(result);
        m_channel->finish();
    }
    void cancelAndFinishNow() override
    {
        // No script is given here, and a finalizeAndFinish waiting at the gate stays there until
        // the gate opens.
        m_record->cancelled = true;
        m_channel->finish();
    }
    std::shared_ptr<SpeechResultChannel> results() const override { return m_channel; }

private:
    // Declared before m_channel, which is initialised from it; the constructor's own record has
    // been moved from by then.
    std::shared_ptr<FakeSpeechFramework::Record> m_record;
    std::vector<SpeechResult> m_script;
    std::shared_future<void> m_gate;
    std::function<void(FakeSpeechFramework::Record&)> m_whenFinalizing;
    bool m_keepSamples;
    std::shared_ptr<SpeechResultChannel> m_channel;
};

} // namespace

bool FakeSpeechFramework::isAvailable(SpeechModuleKind kind) const
{
    return kind == SpeechModuleKind::dictation || transcriberAvailable;
}

std::optional<QString> FakeSpeechFramework::supportedLocale(SpeechModuleKind kind, const QString& localeIdentifier) const
{
    return equivalentLocale(supportedLocales(kind), localeIdentifier);
}

QStringList FakeSpeechFramework::supportedLocales(SpeechModuleKind kind) const
{
    return kind == SpeechModuleKind::transcriber ? transcriberLocales : dictationLocales;
}

std::unique_ptr<SpeechModule> FakeSpeechFramework::makeModule(const SpeechModuleConfiguration& configuration)
{
    auto record = std::make_shared<Record>();
    record->configuration = configuration;
    {
        std::lock_guard lock(modulesMutex);
        modules.push_back(record);
    }
    return std::make_unique<FakeModule>(record, script, finalizeGate, whenFinalizing, keepSamples);
}

SpeechAssetStatus FakeSpeechFramework::assetStatus(const SpeechModule&) const { return status; }

std::unique_ptr<SpeechAssetInstallation> FakeSpeechFramework::installationRequest(const SpeechModule&)
{
    // Counts the request even when null is returned; a set installation function wins over
    // offersInstallation.
    ++installationRequests;
    if (installation)
        return installation();
    if (!offersInstallation)
        return nullptr;
    // Keeps a reference to the framework, which must therefore outlive the installation.
    class Installation : public SpeechAssetInstallation {
    public:
        explicit Installation(FakeSpeechFramework& framework) : m_framework(framework) {}
        void downloadAndInstall(const CancellationToken& token) override
        {
            m_framework.installationStarted = true;
            if (m_framework.installGate.valid()) {
                // Waits in steps of 5 ms because a plain wait on the gate could not notice a
                // cancellation.
                while (m_framework.installGate.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
                    token.throwIfCancelled();
            }
            // Catches a cancellation when no gate is set or just as it opens, before the status
            // changes.
            token.throwIfCancelled();
            m_framework.status = m_framework.statusAfterInstall;
        }

    private:
        FakeSpeechFramework& m_framework;
    };
    return std::make_unique<Installation>(*this);
}

} // namespace korvel::test
