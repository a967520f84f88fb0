/*
 * Presents the timeline to assistive technology through a factory that wraps a CTimelineView in a
 * list interface. That interface makes a block item for a row on demand, registers it with
 * QAccessible and keeps the id in a hash, which answers later requests and tells the destructor
 * what to delete. An item holds just a guarded view pointer and a row number, and asks the view
 * for name, place and selection at each call.
 */
#include "editor/TimelineAccessible.h"

#include "editor/TimelineView.h"

#include <QPointer>

namespace {

// One record's block: a list item of the timeline's list.
class TimelineBlock : public QAccessibleInterface {
public:
    TimelineBlock(CTimelineView* view, int row) : m_view(view), m_row(row) {}

    // The row count can shrink while a client still holds the item, and the QPointer turns null
    // when the view goes; either makes the item invalid.
    bool isValid() const override { return m_view && m_row < m_view->RecordCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_view.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    void setText(QAccessible::Text, const QString&) override {}
    int Row() const { return m_row; }

    QString text(QAccessible::Text type) const override
    {
        if (!isValid() || type != QAccessible::Name)
            return QString();
        return m_view->BlockName(m_row);
    }

    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        const QRect block = m_view->BlockRect(m_row);
        return QRect(m_view->viewport()->mapToGlobal(block.topLeft()), block.size());
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.selectable = true;
        state.selected = m_view->IsRowSelected(m_row);
        const QRect block = m_view->BlockRect(m_row);
        // A block of zero width is not reported as offscreen, wherever it lies.
        state.offscreen = !block.intersects(m_view->viewport()->rect()) && block.width() > 0;
        return state;
    }

private:
    QPointer<CTimelineView> m_view;
    int m_row;
};

QAccessibleInterface* MakeTimelineInterface(const QString&, QObject* object)
{
    if (auto* view = qobject_cast<CTimelineView*>(object))
        return new TimelineAccessible(view);
    return nullptr;
}

} // namespace

TimelineAccessible::TimelineAccessible(CTimelineView* view) : QAccessibleWidget(view, QAccessible::List) {}

TimelineAccessible::~TimelineAccessible()
{
    // Registered interfaces belong to Qt's accessibility cache, so they are deleted by id, not
    // with delete.
    for (QAccessible::Id id : std::as_const(m_blocks))
        QAccessible::deleteAccessibleInterface(id);
}

CTimelineView* TimelineAccessible::View() const
{
    return static_cast<CTimelineView*>(widget());
}

int TimelineAccessible::childCount() const
{
    return View()->RecordCount();
}

QAccessibleInterface* TimelineAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    // Keyed by row, not by record: after an insertion the item for row 3 speaks for whichever
    // record is now there.
    if (auto found = m_blocks.constFind(index); found != m_blocks.cend())
        return QAccessible::accessibleInterface(*found);
    auto* block = new TimelineBlock(View(), index);
    m_blocks.insert(index, QAccessible::registerAccessibleInterface(block));
    return block;
}

int TimelineAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    const auto* block = dynamic_cast<const TimelineBlock*>(child);
    // The cast gives null for a null child or an interface of another class, and both yield -1.
    return block != nullptr && block->isValid() ? block->Row() : -1;
}

QAccessibleInterface* TimelineAccessible::childAt(int x, int y) const
{
    // Clients pass screen coordinates, while the geometry works in the viewport's.
    const QPoint pos = View()->viewport()->mapFromGlobal(QPoint(x, y));
    const int row = View()->Geometry().BlockAt(pos);
    return row >= 0 ? child(row) : nullptr;
}

void InstallTimelineAccessibility()
{
    // The initializer of a function-local static runs once, so repeated calls add no second
    // factory.
    static const bool installed = [] {
        QAccessible::installFactory(&MakeTimelineInterface);
        return true;
    }();
    (void)installed;
}
