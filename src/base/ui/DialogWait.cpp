#include "base/ui/DialogWait.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <algorithm>

namespace {

// Whether a modal dialog stands over context: one is open, and context is
// not part of it (a dialog's own worker answers while it is open; a
// context that is no widget counts as the main window's).
bool IsBlocked(const QObject* context)
{
    const QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr)
        return false;
    const QObject* object = context;
    while (object && !object->isWidgetType())
        object = object->parent();
    for (auto* widget = static_cast<const QWidget*>(object); widget; widget = widget->parentWidget()) {
        if (widget == modal)
            return false;
    }
    return true;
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
    if (!IsBlocked(context) && !wait.HasStepToRun() && (!wait.m_running || QApplication::activeModalWidget())) {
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
    for (auto next = FirstToRun(); next != m_steps.end(); next = FirstToRun()) {
        Step step = std::move(*next);
        m_steps.erase(next);
        if (step.context)
            step.run();
    }
    m_running = false;
}

std::deque<DialogWait::Step>::iterator DialogWait::FirstToRun()
{
    return std::find_if(m_steps.begin(), m_steps.end(),
                        [](const Step& step) { return !step.context || !IsBlocked(step.context); });
}

bool DialogWait::HasStepToRun()
{
    return FirstToRun() != m_steps.end();
}
