#include "base/ui/DialogWait.h"

#include <QApplication>
#include <QEvent>

namespace {

bool IsDialogOpen()
{
    return QApplication::activeModalWidget() != nullptr;
}

} // namespace

DialogWait::DialogWait()
{
    // The windows a closing modal dialog blocked are unblocked: the sign to
    // look again. Seen for every window, so no dialog has to tell.
    qApp->installEventFilter(this);
}

DialogWait& DialogWait::Instance()
{
    static DialogWait* wait = new DialogWait; // lives as long as the application's windows
    return *wait;
}

void DialogWait::Run(QObject* context, std::function<void()> step)
{
    DialogWait& wait = Instance();
    if (wait.m_steps.empty() && !wait.m_running && !IsDialogOpen()) {
        step();
        return;
    }
    wait.m_steps.push_back({context, std::move(step)});
    wait.ScheduleRun();
}

bool DialogWait::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::WindowUnblocked && !m_steps.empty())
        ScheduleRun();
    return QObject::eventFilter(watched, event);
}

void DialogWait::ScheduleRun()
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    QMetaObject::invokeMethod(this, &DialogWait::RunWaiting, Qt::QueuedConnection);
}

void DialogWait::RunWaiting()
{
    m_scheduled = false;
    // A step that opens a dialog of its own (a save question) holds the
    // others until it is done; they look again when that dialog closes.
    if (m_running)
        return;
    m_running = true;
    while (!m_steps.empty() && !IsDialogOpen()) {
        Step step = std::move(m_steps.front());
        m_steps.pop_front();
        if (step.context)
            step.run();
    }
    m_running = false;
}
