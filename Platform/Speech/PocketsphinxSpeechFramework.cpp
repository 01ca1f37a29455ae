/*
 * Answers what the pocketsphinx recogniser can serve and builds its modules: a live module for the
 * live purpose, otherwise a file module with a number of decoders. Building a module does not look
 * at its kind or locale, nor at the disk; assetStatus() does, working from the configuration the
 * module carries.
 */
#include "Platform/Speech/PocketsphinxSpeechFramework.h"

#include "Platform/Speech/PocketsphinxFileModule.h"
#include "Platform/Speech/PocketsphinxLiveModule.h"
#include "Platform/Speech/SpeechLocale.h"
#include "Platform/ProcessMemory.h"

#include <algorithm>
#include <thread>

#include <sched.h>

namespace korvel {

namespace {

// The cores this process may run on.
int usableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    // The affinity mask can hold fewer cores than the machine has. The fallback may report 0 when
    // the number is unknown, so both ways are raised to at least one.
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(1, CPU_COUNT(&set));
    return std::max(1, int(std::thread::hardware_concurrency()));
}

} // namespace

int pocketsphinxFileDecoders(int cores, std::optional<std::int64_t> availableBytes)
{
    std::int64_t budget = kPocketsphinxFileDecodersBytes;
    if (availableBytes)
        budget = std::min(budget, *availableBytes / 2);
    // With 8 cores and 600 MiB available the budget is the smaller of 400 and 300 MiB, which holds
    // 3 decoders. With 150 MiB available the division gives 0, and one decoder is used all the
    // same.
    return int(std::max<std::int64_t>(1, std::min<std::int64_t>(cores, budget / kPocketsphinxDecoderBytes)));
}

// A negative count becomes 0, which makeModule() takes as a request to work the number out.
PocketsphinxSpeechFramework::PocketsphinxSpeechFramework(PocketsphinxModel model, int workerCount)
    : m_model(std::move(model)), m_workerCount(std::max(0, workerCount))
{
}

bool PocketsphinxSpeechFramework::isAvailable(SpeechModuleKind kind) const
{
    return kind == SpeechModuleKind::transcriber;
}

std::optional<QString> PocketsphinxSpeechFramework::supportedLocale(SpeechModuleKind kind,
                                                                    const QString& localeIdentifier) const
{
    return equivalentLocale(supportedLocales(kind), localeIdentifier);
}

QStringList PocketsphinxSpeechFramework::supportedLocales(SpeechModuleKind kind) const
{
    if (kind != SpeechModuleKind::transcriber)
        return {};
    return {PocketsphinxModel::locale()};
}

std::unique_ptr<SpeechModule> PocketsphinxSpeechFramework::makeModule(const SpeechModuleConfiguration& configuration)
{
    if (configuration.purpose == SpeechPurpose::live)
        return std::make_unique<PocketsphinxLiveModule>(configuration, m_model);
    const int workers =
        m_workerCount > 0 ? m_workerCount : pocketsphinxFileDecoders(usableCores(), availableMemoryBytes());
    return std::make_unique<PocketsphinxFileModule>(configuration, m_model, workers);
}

SpeechAssetStatus PocketsphinxSpeechFramework::assetStatus(const SpeechModule& module) const
{
    const SpeechModuleConfiguration& configuration = module.configuration();
    if (configuration.kind != SpeechModuleKind::transcriber || configuration.locale != PocketsphinxModel::locale())
        return SpeechAssetStatus::unsupported;
    return m_model.isComplete() ? SpeechAssetStatus::installed : SpeechAssetStatus::unsupported;
}

std::unique_ptr<SpeechAssetInstallation> PocketsphinxSpeechFramework::installationRequest(const SpeechModule&)
{
    return nullptr;
}

} // namespace korvel
