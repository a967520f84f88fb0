#pragma once

#include <QAction>
#include <QCoreApplication>
#include <QString>
#include <QTest>

// Runs a command as the user would and fails the test when the command is
// disabled (a disabled command must never run): QVERIFY(TriggerAction(a)).
[[nodiscard]] inline bool TriggerAction(QAction* action)
{
    if (!action) {
        QTest::qFail("no such action", __FILE__, __LINE__);
        return false;
    }
    // A user acts only once the event loop ran: the window's queued update
    // of the enabling comes first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    if (!action->isEnabled()) {
        QTest::qFail(qPrintable(QStringLiteral("action is disabled: ") + action->text()), __FILE__, __LINE__);
        return false;
    }
    action->trigger();
    return true;
}
