/*
 * Signal handlers take no context, so every instance shares one process-wide flag, and
 * constructing another clears it.
 */
#include "cli/InterruptFlag.h"

namespace {

volatile std::sig_atomic_t g_raised = 0;

void Raise(int)
{
    g_raised = 1;
}

} // namespace

InterruptFlag::InterruptFlag()
{
    // Cleared before the handlers go in, so a signal arriving in between stays recorded.
    g_raised = 0;
    struct sigaction action {};
    action.sa_handler = Raise;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        sigaction(kSignals[i], &action, &m_old[i]);
}

InterruptFlag::~InterruptFlag()
{
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        sigaction(kSignals[i], &m_old[i], nullptr);
}

bool InterruptFlag::IsRaised() const
{
    return g_raised != 0;
}
