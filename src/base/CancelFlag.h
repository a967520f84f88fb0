#pragma once

#include <atomic>

// A request to stop a long run, set from another thread (a dialog's Cancel)
// or from a signal handler (Ctrl+C) and read by the run between its steps.
class CancelFlag {
public:
    void Request() { m_requested.store(true); }
    void Clear() { m_requested.store(false); }
    bool IsRequested() const { return m_requested.load(); }

private:
    std::atomic<bool> m_requested{false};
};

static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler sets the flag");
