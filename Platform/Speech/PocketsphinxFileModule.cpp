#include "Platform/Speech/PocketsphinxFileModule.h"

#include "Platform/Speech/PocketsphinxDecoder.h"
#include "Platform/Speech/SilenceSplitter.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace korvel {

struct PocketsphinxFileModule::Work {
    PocketsphinxModel model;
    int workerCount = 1;
    std::shared_ptr<SpeechResultChannel> channel = std::make_shared<SpeechResultChannel>();
    SilenceSplitter splitter{[this](SpeechStretch&& stretch) { enqueue(std::move(stretch)); }};

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::pair<std::int64_t, SpeechStretch>> queue; // numbered in time order
    std::map<std::int64_t, std::optional<SpeechResult>> done;  // decoded, waiting for earlier ones
    std::int64_t nextNumber = 0;
    std::int64_t nextToDeliver = 0;
    int busy = 0;
    bool inputEnded = false;
    bool finished = false;
    bool cancelled = false;
    std::exception_ptr error;
    std::vector<std::thread> workers;

    bool stopping() const { return cancelled || error || channel->isReaderStopped(); }

    void enqueue(SpeechStretch&& stretch)
    {
        std::unique_lock lock(mutex);
        // Keep a few stretches ahead of the decoders, never the whole file.
        changed.wait(lock, [this] { return stopping() || queue.size() < size_t(2 * workerCount); });
        if (stopping())
            return;
        queue.emplace_back(nextNumber++, std::move(stretch));
        if (workers.size() < size_t(workerCount) && int(workers.size()) < int(queue.size()) + busy)
            workers.emplace_back([this] { run(); });
        changed.notify_all();
    }

    void run()
    {
        std::unique_ptr<PocketsphinxDecoder> decoder;
        try {
            decoder = std::make_unique<PocketsphinxDecoder>(model);
        } catch (...) {
            fail(std::current_exception());
            return;
        }
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [this] { return stopping() || !queue.empty() || inputEnded; });
            if (stopping() || queue.empty())
                return;
            auto [number, stretch] = std::move(queue.front());
            queue.pop_front();
            ++busy;
            changed.notify_all();
            lock.unlock();
            std::optional<SpeechResult> result;
            std::exception_ptr failure;
            try {
                result = decoder->decodeUtterance(stretch.samples, double(stretch.startSample) / kSampleRate);
            } catch (...) {
                failure = std::current_exception();
            }
            lock.lock();
            --busy;
            if (failure) {
                if (!error)
                    error = failure;
                changed.notify_all();
                return;
            }
            done.emplace(number, std::move(result));
            deliverLocked();
            changed.notify_all();
        }
    }

    void fail(std::exception_ptr failure)
    {
        std::lock_guard lock(mutex);
        if (!error)
            error = failure;
        changed.notify_all();
    }

    // Hands on the results whose earlier stretches are all decoded.
    void deliverLocked()
    {
        for (auto it = done.find(nextToDeliver); it != done.end(); it = done.find(nextToDeliver)) {
            if (it->second && !cancelled)
                channel->push(std::move(*it->second));
            done.erase(it);
            ++nextToDeliver;
        }
    }

    void joinWorkers()
    {
        std::vector<std::thread> running;
        {
            std::lock_guard lock(mutex);
            running.swap(workers);
        }
        for (std::thread& worker : running)
            worker.join();
    }
};

PocketsphinxFileModule::PocketsphinxFileModule(SpeechModuleConfiguration configuration, PocketsphinxModel model,
                                               int workerCount)
    : m_configuration(std::move(configuration)), m_work(std::make_shared<Work>())
{
    m_work->model = std::move(model);
    m_work->workerCount = std::max(1, workerCount);
}

PocketsphinxFileModule::~PocketsphinxFileModule()
{
    cancelAndFinishNow();
    m_work->joinWorkers();
}

// Pocketsphinx has no spelling-to-sound rules for words outside its dictionary, so
// contextual strings cannot bias it; they are accepted and left unused.
void PocketsphinxFileModule::setContextualStrings(const QStringList&) {}

void PocketsphinxFileModule::analyze(std::span<const std::int16_t> samples)
{
    {
        std::lock_guard lock(m_work->mutex);
        if (m_work->error)
            std::rethrow_exception(m_work->error);
        if (m_work->stopping() || m_work->inputEnded)
            return;
    }
    m_work->splitter.push(samples);
}

void PocketsphinxFileModule::finalizeAndFinish()
{
    Work& work = *m_work;
    {
        std::lock_guard lock(work.mutex);
        if (work.inputEnded)
            return;
    }
    work.splitter.finish();
    {
        std::lock_guard lock(work.mutex);
        work.inputEnded = true;
        work.changed.notify_all();
    }
    work.joinWorkers();
    std::lock_guard lock(work.mutex);
    if (!work.cancelled) {
        // A worker that failed may have left stretches behind; nothing more is delivered
        // after a failure.
        if (!work.error)
            work.deliverLocked();
        work.channel->finish(work.error);
    }
    work.finished = true;
}

void PocketsphinxFileModule::cancelAndFinishNow()
{
    std::lock_guard lock(m_work->mutex);
    if (m_work->finished)
        return;
    m_work->cancelled = true;
    m_work->queue.clear();
    m_work->changed.notify_all();
    m_work->channel->finish();
}

std::shared_ptr<SpeechResultChannel> PocketsphinxFileModule::results() const { return m_work->channel; }

} // namespace korvel
