#pragma once

#include "base/UserPrompt.h"

#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The prompt of work that runs partly on a worker thread. On the window's
// thread it asks through the window's prompt. On another thread it shows
// nothing: messages wait until the window's thread shows them
// (ShowWaitingMessages, after the worker ended), and a question is answered
// No, since nobody could be asked without holding up the worker.
class WorkerPrompt : public UserPrompt {
public:
    explicit WorkerPrompt(UserPrompt& windowPrompt) : m_window(windowPrompt), m_windowThread(std::this_thread::get_id())
    {
    }

    bool AskYesNo(const std::string& text) override;
    bool AskOkCancel(const std::string& text) override;
    void ShowError(const std::string& text) override;
    void ShowInfo(const std::string& text) override;

    // On the window's thread: the messages the worker left, in their order.
    void ShowWaitingMessages();

private:
    struct Message {
        bool error = false;
        std::string text;
    };
    bool OnWindowThread() const { return std::this_thread::get_id() == m_windowThread; }

    UserPrompt& m_window;
    std::thread::id m_windowThread;
    std::mutex m_mutex;
    std::vector<Message> m_waiting;
};
