/*
 * Each call first compares threads: on the window's thread it goes straight to m_window, elsewhere
 * a question returns false and a message is stored under m_mutex.
 */
#include "base/ui/WorkerPrompt.h"

bool WorkerPrompt::AskYesNo(const std::string& text)
{
    return OnWindowThread() && m_window.AskYesNo(text);
}

bool WorkerPrompt::AskOkCancel(const std::string& text)
{
    return OnWindowThread() && m_window.AskOkCancel(text);
}

void WorkerPrompt::ShowError(const std::string& text)
{
    if (OnWindowThread()) {
        m_window.ShowError(text);
        return;
    }
    const std::lock_guard lock(m_mutex);
    m_waiting.push_back({true, text});
}

void WorkerPrompt::ShowInfo(const std::string& text)
{
    if (OnWindowThread()) {
        m_window.ShowInfo(text);
        return;
    }
    const std::lock_guard lock(m_mutex);
    m_waiting.push_back({false, text});
}

void WorkerPrompt::ShowWaitingMessages()
{
    std::vector<Message> waiting;
    {
        const std::lock_guard lock(m_mutex);
        // Swapping the list out releases the mutex before a box opens, so a worker can go on
        // adding messages, which wait for the next call.
        waiting.swap(m_waiting);
    }
    for (const Message& message : waiting) {
        if (message.error)
            m_window.ShowError(message.text);
        else
            m_window.ShowInfo(message.text);
    }
}
