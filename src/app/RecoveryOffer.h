#pragma once

class EditorSession;
class QWidget;

// At start: the recovery copies a crash left behind. Copies older than 30
// days go without a question; a copy that cannot be read is named and moved
// into the recovery folder's "unreadable" folder; for each other one the
// user chooses Recover (the document opens from the copy under its own
// path, modified), Discard (the copy goes) or Later (it waits for the next
// start). A copy whose document changed on disk since says so.
void OfferRecoveryCopies(EditorSession& session, QWidget& window);

// Copies are kept this long at most.
inline constexpr long long kRecoveryCopyDays = 30;
