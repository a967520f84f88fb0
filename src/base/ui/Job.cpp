/*
 * Carries progress and the end of the work between threads under one mutex. TakeProgress clears
 * the flag that ReportProgress sets, so reports in between only update the numbers.
 */
#include "base/ui/Job.h"

void Job::ReportProgress(long long done, long long total)
{
    {
        const std::lock_guard lock(m_mutex);
        m_done = done;
        m_total = total;
        if (m_reportWaiting || !m_sink)
            return;
        m_reportWaiting = true;
    }
    // Called with the mutex released, so a sink may call TakeProgress without a deadlock.
    m_sink();
}

void Job::TakeProgress(long long& done, long long& total)
{
    const std::lock_guard lock(m_mutex);
    done = m_done;
    total = m_total;
    m_reportWaiting = false;
}

bool Job::IsOver() const
{
    const std::lock_guard lock(m_mutex);
    return m_over;
}

void Job::WaitUntilOver()
{
    std::unique_lock lock(m_mutex);
    m_ended.wait(lock, [this] { return m_over; });
}

void Job::MarkOver()
{
    {
        const std::lock_guard lock(m_mutex);
        m_over = true;
    }
    m_ended.notify_all();
}
