#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>

class CTimelineView;

// What a screen reader sees of the timeline: a list whose items are the
// records' blocks, in row order, each named as CTimelineView::BlockName
// says, selected as the list's row is, and placed where it is drawn. The
// items are made when first asked for and kept until the timeline goes.
class TimelineAccessible : public QAccessibleWidget {
public:
    explicit TimelineAccessible(CTimelineView* view);
    ~TimelineAccessible() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

private:
    CTimelineView* View() const;

    mutable QHash<int, QAccessible::Id> m_blocks;
};

// Makes the timeline's interface the one Qt hands out for it (once).
void InstallTimelineAccessibility();
