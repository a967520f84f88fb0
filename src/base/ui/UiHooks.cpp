#include "base/ui/UiHooks.h"

#include <QDialog>

#include <deque>

namespace {

struct Queues {
    std::deque<QMessageBox::StandardButton> messages;
    std::deque<QString> files;
    std::deque<QColor> colors;
    std::deque<UiHooks::DialogFiller> dialogs;
    QStringList shown;
};

Queues& State()
{
    static Queues queues;
    return queues;
}

template <typename T> std::optional<T> TakeFront(std::deque<T>& queue)
{
    if (queue.empty())
        return std::nullopt;
    T value = queue.front();
    queue.pop_front();
    return value;
}

} // namespace

namespace UiHooks {

void QueueMessageAnswer(QMessageBox::StandardButton answer)
{
    State().messages.push_back(answer);
}

QMessageBox::StandardButton ShowMessage(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                        QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    State().shown.append(text);
    if (auto answer = TakeFront(State().messages))
        return *answer;
    QMessageBox box(icon, QStringLiteral("Slidewright"), text, buttons, parent);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QStringList TakeShownMessages()
{
    QStringList shown;
    shown.swap(State().shown);
    return shown;
}

void QueueFileAnswer(const QString& path)
{
    State().files.push_back(path);
}

std::optional<QString> TakeFileAnswer()
{
    return TakeFront(State().files);
}

void QueueColorAnswer(const QColor& color)
{
    State().colors.push_back(color);
}

std::optional<QColor> TakeColorAnswer()
{
    return TakeFront(State().colors);
}

void QueueDialogFiller(DialogFiller filler)
{
    State().dialogs.push_back(std::move(filler));
}

int ExecDialog(QDialog& dialog)
{
    auto filler = TakeFront(State().dialogs);
    if (!filler)
        return dialog.exec();
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    (*filler)(dialog);
    dialog.hide();
    return dialog.result();
}

bool HasQueuedAnswers()
{
    const Queues& q = State();
    return !q.messages.empty() || !q.files.empty() || !q.colors.empty() || !q.dialogs.empty();
}

void ClearQueuedAnswers()
{
    State() = Queues();
}

} // namespace UiHooks
