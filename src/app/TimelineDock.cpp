/*
 * Wraps the timeline view in a dock and ties its playhead to the preview pane's time by one
 * connection in each direction.
 */
#include "app/TimelineDock.h"

#include "app/PreviewPane.h"
#include "editor/TimelineView.h"

CTimelineDock::CTimelineDock(RecordRows& rows, QAbstractItemView& list, EditHistory& history, QWidget* parent)
    : QDockWidget(tr("Timeline"), parent), m_view(new CTimelineView(rows, list, history, this))
{
    // QMainWindow finds docks by this name when it restores a saved layout.
    setObjectName(QStringLiteral("timelineDock"));
    setWidget(m_view);
}

void CTimelineDock::FollowPreview(CPreviewPane& pane)
{
    connect(&pane, &CPreviewPane::timeShown, m_view, &CTimelineView::SetPlayhead);
    connect(m_view, &CTimelineView::seekRequested, &pane, &CPreviewPane::ShowTime);
}
