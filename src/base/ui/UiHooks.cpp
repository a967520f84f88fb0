/*
 * Answers message boxes and dialogs from first-in, first-out queues, one for each kind, held in
 * one shared state without a lock. ShowMessage and ExecDialog take the front entry, and open the
 * real dialog only when their queue is empty and the test setting does not stop them. The file and
 * colour functions just hand back the front entry or nullopt. An answer must be queued before the
 * call that uses it, and stays for a later call of its kind until taken or cleared.
 */
#include "base/ui/UiHooks.h"

#include <QAbstractButton>
#include <QDialog>

#include <deque>

namespace {

struct Queues {
    std::deque<QMessageBox::StandardButton> messages;
    std::deque<QString> files;
    std::deque<QStringList> fileLists;
    std::deque<QColor> colors;
    std::deque<UiHooks::DialogFiller> dialogs;
    QStringList shown;
};

// Built on the first call, so it is ready even for a caller that runs during static
// initialisation.
Queues& State()
{
    static Queues queues;
    return queues;
}

// Under test (SW_UNANSWERED_DIALOGS=fail, set for every GUI test), a dialog
// nobody queued an answer for ends the test at once with its text, instead
// of waiting for a click that never comes.
void RefuseUnansweredUnderTest(const QString& what)
{
    // Read once and kept: changing the variable after the first unanswered dialog has no effect.
    static const bool fail = qEnvironmentVariable("SW_UNANSWERED_DIALOGS") == QLatin1String("fail");
    if (fail)
        qFatal("No answer was queued for %s", qPrintable(what));
}

// nullopt means that nothing was queued, which differs from a queued empty path or invalid colour,
// both of which mean Cancel.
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
                                        QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton,
                                        const ButtonLabels& labels)
{
    // Recorded before the queue is looked at, so the text is kept whether the answer is queued or
    // clicked.
    State().shown.append(text);
    if (auto answer = TakeFront(State().messages))
        return *answer;
    RefuseUnansweredUnderTest(QStringLiteral("the message \"%1\"").arg(text));
    QMessageBox box(icon, QStringLiteral("Slidewright"), text, buttons, parent);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    for (const auto& [button, label] : labels) {
        // button() returns null for a button the box does not have, so a label for one not offered
        // is skipped.
        if (QAbstractButton* shown = box.button(button))
            shown->setText(label);
    }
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

void QueueFileListAnswer(const QStringList& paths)
{
    State().fileLists.push_back(paths);
}

std::optional<QStringList> TakeFileListAnswer()
{
    return TakeFront(State().fileLists);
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
    if (!filler) {
        RefuseUnansweredUnderTest(
            QStringLiteral("the dialog \"%1\" (%2)")
                .arg(dialog.windowTitle(), QString::fromLatin1(dialog.metaObject()->className())));
        return dialog.exec();
    }
    // Shown modal, as exec() shows it, so what waits for dialogs waits for it.
    const bool wasModal = dialog.testAttribute(Qt::WA_ShowModal);
    // Qt applies this attribute when a widget is shown, so it must be set before show().
    dialog.setAttribute(Qt::WA_ShowModal, true);
    // A filler that calls neither accept() nor reject() thus leaves the dialog cancelled, whatever
    // result an earlier run left.
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    (*filler)(dialog);
    dialog.hide();
    dialog.setAttribute(Qt::WA_ShowModal, wasModal);
    return dialog.result();
}

bool HasQueuedAnswers()
{
    const Queues& q = State();
    return !q.messages.empty() || !q.files.empty() || !q.fileLists.empty() || !q.colors.empty() || !q.dialogs.empty();
}

void ClearQueuedAnswers()
{
    // The recorded message texts go too, although HasQueuedAnswers does not count them.
    State() = Queues();
}

} // namespace UiHooks
