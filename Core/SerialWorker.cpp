#include "Core/SerialWorker.h"

#include <QtGlobal>

#include <pthread.h>

namespace korvel {

SerialWorker::SerialWorker(QString name) : m_name(std::move(name))
{
    m_thread = std::thread([this] { loop(); });
    // Linux thread names hold 15 characters; keep the distinctive tail.
    const QByteArray label = m_name.toUtf8().right(15);
    pthread_setname_np(m_thread.native_handle(), label.constData());
}

SerialWorker::~SerialWorker()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_jobs.clear();
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void SerialWorker::post(std::function<void()> job)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping)
            return;
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void SerialWorker::waitUntilIdle()
{
    if (isCurrentThread())
        return;
    async([] {}).wait();
}

void SerialWorker::loop()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_stopping)
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        try {
            job();
        } catch (const std::exception& e) {
            qWarning("%s: a job failed: %s", qPrintable(m_name), e.what());
        } catch (...) {
            qWarning("%s: a job failed", qPrintable(m_name));
        }
    }
}

} // namespace korvel
