/*
 * Climbs from a job's receiver through its parents to the nearest widget, so an error box opens
 * over that widget's window; a null receiver gives a box without a parent.
 */
#include "base/ui/JobRunner.h"

#include "base/ui/DialogWait.h"
#include "base/ui/MessageBoxPrompt.h"

#include <QWidget>

namespace JobRunner {

void GoInAfterDialogs(QObject* receiver, std::function<void()> step)
{
    DialogWait::Run(receiver, std::move(step));
}

void ShowFailure(QObject* receiver, const std::string& text)
{
    QObject* object = receiver;
    while (object && !object->isWidgetType())
        object = object->parent();
    QWidget* window = object ? static_cast<QWidget*>(object)->window() : nullptr;
    CMessageBoxPrompt(window).ShowError(text);
}

} // namespace JobRunner
