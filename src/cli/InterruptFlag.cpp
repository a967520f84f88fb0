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
    g_raised = 0;
    struct sigaction action {};
    action.sa_handler = Raise;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &m_oldInterrupt);
    sigaction(SIGTERM, &action, &m_oldTerminate);
}

InterruptFlag::~InterruptFlag()
{
    sigaction(SIGINT, &m_oldInterrupt, nullptr);
    sigaction(SIGTERM, &m_oldTerminate, nullptr);
}

bool InterruptFlag::IsRaised() const
{
    return g_raised != 0;
}
