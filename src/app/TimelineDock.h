#pragma once

#include <QDockWidget>

class CPreviewPane;
class CTimelineView;
class EditHistory;
class QAbstractItemView;
class RecordRows;

// The timeline in a dock below the list ("timelineDock"), kept with the
// window's layout like the preview pane. Its playhead follows the time the
// preview pane shows, and a click on its ruler moves the pane there.
class CTimelineDock : public QDockWidget {
    Q_OBJECT
public:
    CTimelineDock(RecordRows& rows, QAbstractItemView& list, EditHistory& history, QWidget* parent);

    CTimelineView& Timeline() const { return *m_view; }
    // The playhead and the pane's time, both ways.
    void FollowPreview(CPreviewPane& pane);

private:
    CTimelineView* m_view;
};
