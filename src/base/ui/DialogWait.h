#pragma once

#include <QObject>
#include <QPointer>

#include <deque>
#include <functional>

// The one rule for work that arrives from elsewhere (a job's result, a
// drop, a paste, a hand-over from a later start) while a modal dialog is
// open: it waits until no modal dialog stands over its context any more. A
// dialog works on the document as it was when it opened (Edit Record holds
// the row it edits), so nothing else may change the document under it; a
// dialog's own jobs (Convert reading its source) answer it while it is
// open. Waiting steps run one at a time in the order they came, in a turn
// of the event loop after the dialog over them closed (so the command that
// ran the dialog has finished), and not at all once their context object is
// gone. The job runner delivers every result of the windows' jobs through
// it (RunJob). Called on the window's thread.
class DialogWait : public QObject {
    Q_OBJECT

public:
    // Runs step now when no modal dialog stands over context and nothing
    // waits that could run, else once the dialogs over it are closed.
    static void Run(QObject* context, std::function<void()> step);

private:
    struct Step {
        QPointer<QObject> context;
        std::function<void()> run;
    };

    DialogWait();
    static DialogWait& Instance();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void ScheduleRun();
    void RunWaiting();
    // The first waiting step no dialog holds back.
    std::deque<Step>::iterator FirstToRun();
    bool HasStepToRun();

    std::deque<Step> m_steps;
    bool m_scheduled = false;
    bool m_running = false;
};
