#pragma once

#include "base/ui/UiHooks.h"

// Ends a GUI test: true when every queued answer was used. Either way the
// answers and the shown messages are dropped, so the next test starts clean:
// QVERIFY2(AllAnswersUsed(), "an answer was left unused").
[[nodiscard]] inline bool AllAnswersUsed()
{
    const bool used = !UiHooks::HasQueuedAnswers();
    UiHooks::ClearQueuedAnswers();
    UiHooks::TakeShownMessages();
    return used;
}
