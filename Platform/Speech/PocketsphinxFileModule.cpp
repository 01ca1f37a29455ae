/*
 * Transcribes audio by cutting it into stretches at silences and decoding these on several worker
 * threads, each with its own decoder. `analyze` feeds the splitter, whose callback queues numbered
 * stretches; workers decode them in parallel, and the results are put back in order before they
 * reach the channel. `finalizeAndFinish` closes the input and waits for the workers, while
 * `cancelAndFinishNow` ends the channel without waiting. The state shared by these threads sits in
 * one `Work` object under its mutex.
 */
#include "Platform/Speech/PocketsphinxFileModule.h"

#include "Platform/Speech/PocketsphinxDecoder.h"
#include "Platform/Speech/SilenceSplitter.h"
#include "Platform/ProcessMemory.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace korvel {

namespace {

// Workers of cancelled modules finish the model load or stretch they are in on their own;
// they are joined here, at the latest when the process ends.
class LeftWorkers {
public:
    static LeftWorkers& instance()
    {
        static LeftWorkers workers;
        return workers;
    }
    void adopt(std::vector<std::thread> threads)
    {
        std::lock_guard lock(m_mutex);
        for (std::thread& thread : threads)
            m_threads.push_back(std::move(thread));
    }
    ~LeftWorkers()
    {
        // Destroying a thread that was not joined would terminate the process.
        for (std::thread& thread : m_threads)
            thread.join();
    }

private:
    std::mutex m_mutex;
    std::vector<std::thread> m_threads;
};

} // namespace

// Each worker holds a shared pointer to this, so it outlives the module when workers are left
// behind. The splitter is used outside the mutex, by the feeding thread alone.
struct PocketsphinxFileModule::Work : std::enable_shared_from_this<Work> {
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
    std::vector<std::thread> workers;
    int running = 0;
    bool inputEnded = false;
    bool finished = false;
    bool cancelled = false;
    std::exception_ptr error;

    // Call with `mutex` held, as it reads `cancelled` and `error`.
    bool stopping() const { return cancelled || error || channel->isReaderStopped(); }

    void enqueue(SpeechStretch&& stretch)
    {
        std::unique_lock lock(mutex);
        // Keep a few stretches ahead of the decoders, never the whole file.
        changed.wait(lock, [this] { return stopping() || queue.size() < size_t(2 * workerCount); });
        if (stopping())
            return;
        queue.emplace_back(nextNumber++, std::move(stretch));
        // Workers start on demand, when more stretches wait than workers run: with one running,
        // the second waiting stretch starts another. `workers` keeps ended threads too, so no more
        // than `workerCount` are ever started.
        if (int(workers.size()) < workerCount && running < int(queue.size())) {
            ++running;
            workers.emplace_back([self = shared_from_this()] { self->run(); });
        }
        changed.notify_all();
    }

    void run()
    {
        std::unique_ptr<PocketsphinxDecoder> decoder;
        try {
            // The model is loaded without the lock, so other workers and the feeder carry on
            // meanwhile.
            decoder = std::make_unique<PocketsphinxDecoder>(model);
        } catch (...) {
            {
                std::lock_guard lock(mutex);
                if (!error)
                    error = std::current_exception();
            }
            workerEnded();
            return;
        }
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [this] { return stopping() || !queue.empty() || inputEnded; });
            // An empty queue here means the input has ended, so waiting stretches are decoded
            // before a worker leaves.
            if (stopping() || queue.empty())
                break;
            auto [number, stretch] = std::move(queue.front());
            queue.pop_front();
            // Wakes an `enqueue` that waits for room.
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
            if (failure) {
                // The first failure is kept; it makes `stopping` true, so the other workers quit
                // after their current stretch.
                if (!error)
                    error = failure;
                break;
            }
            // A stretch without words is entered too, as an empty result; a gap in the numbers
            // would hold back all later results.
            done.emplace(number, std::move(result));
            deliverLocked();
        }
        lock.unlock();
        decoder.reset();
        workerEnded();
    }

    // A worker ends only with the file, so the last one to end, its decoder already freed,
    // hands the decoders' memory back before the file counts as done.
    void workerEnded()
    {
        {
            std::lock_guard lock(mutex);
            // `running` stays at 1 while the last worker releases memory, so `finalizeAndFinish`
            // keeps waiting until that is done.
            if (running > 1) {
                --running;
                changed.notify_all();
                return;
            }
        }
        releaseFreeMemory();
        std::lock_guard lock(mutex);
        --running;
        changed.notify_all();
    }

    // Hands on the results whose earlier stretches are all decoded.
    void deliverLocked()
    {
        // If stretches 1 and 2 are decoded before 0, both wait here; once 0 arrives, all three go
        // out and `nextToDeliver` becomes 3.
        for (auto it = done.find(nextToDeliver); it != done.end(); it = done.find(nextToDeliver)) {
            if (it->second && !stopping())
                channel->push(std::move(*it->second));
            done.erase(it);
            ++nextToDeliver;
        }
    }
};

PocketsphinxFileModule::PocketsphinxFileModule(SpeechModuleConfiguration configuration, PocketsphinxModel model,
                                               int workerCount)
    : m_configuration(std::move(configuration)), m_work(std::make_shared<Work>())
{
    m_work->model = std::move(model);
    // With zero workers the queue would have no room, and `enqueue` would wait forever.
    m_work->workerCount = std::max(1, workerCount);
}

PocketsphinxFileModule::~PocketsphinxFileModule()
{
    cancelAndFinishNow();
    std::vector<std::thread> workers;
    bool idle = false;
    {
        std::lock_guard lock(m_work->mutex);
        workers.swap(m_work->workers);
        // With no worker running, the threads are at their very end and joining is brief.
        // Otherwise they are handed to `LeftWorkers`, so destruction does not wait for a decode.
        idle = m_work->running == 0;
    }
    if (!idle) {
        LeftWorkers::instance().adopt(std::move(workers));
        return;
    }
    for (std::thread& worker : workers)
        worker.join();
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
    // Called without the lock, because the splitter's callback takes the same mutex in `enqueue`.
    m_work->splitter.push(samples);
}

void PocketsphinxFileModule::finalizeAndFinish()
{
    Work& work = *m_work;
    {
        std::lock_guard lock(work.mutex);
        if (work.inputEnded)
            return;
        if (work.stopping()) {
            work.inputEnded = true;
            work.finished = !work.cancelled;
            work.channel->finish(work.error);
            return;
        }
    }
    // Comes before `inputEnded` is set, so that a last stretch is queued while workers still wait
    // for more.
    work.splitter.finish();
    std::unique_lock lock(work.mutex);
    work.inputEnded = true;
    work.changed.notify_all();
    // Holds at once when no stretch was ever queued, since no worker was started.
    work.changed.wait(lock, [&] { return work.running == 0 || work.cancelled; });
    // The cancelling call has already finished the channel.
    if (work.cancelled)
        return;
    work.finished = true;
    // After a failure nothing more is delivered.
    if (!work.error)
        work.deliverLocked();
    work.channel->finish(work.error);
}

void PocketsphinxFileModule::cancelAndFinishNow()
{
    std::lock_guard lock(m_work->mutex);
    // After a normal finish this does nothing, so destroying a finished module leaves its results
    // readable.
    if (m_work->finished)
        return;
    m_work->cancelled = true;
    // Only waiting stretches are dropped; one being decoded runs to its end, and `deliverLocked`
    // then discards its result.
    m_work->queue.clear();
    m_work->changed.notify_all();
    m_work->channel->finish();
}

std::shared_ptr<SpeechResultChannel> PocketsphinxFileModule::results() const { return m_work->channel; }

} // namespace korvel
