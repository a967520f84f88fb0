#include "editor/TimelineView.h"

#include "base/ui/CoreText.h"
#include "editor/EditHistory.h"
#include "editor/RowChangeWatcher.h"
#include "editor/TimelineAccessible.h"
#include "editor/TimelinePainter.h"
#include "editor/edits/ReplaceRecordEdit.h"
#include "list/ThumbnailCache.h"
#include "model/RecordKind.h"
#include "model/RecordRows.h"
#include "model/TimeValues.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// One notch of the wheel: this much more or less zoom, or this far along.
constexpr double kZoomStep = 1.25;
constexpr int kScrollStep = 60;
constexpr int kThumbnailSide = 96;

QString Trimmed(const char* label)
{
    return QString::fromLatin1(label).trimmed();
}

QString DurationText(int ms)
{
    return FromCoreText(FormatDurationText(ms)) + QStringLiteral(" s");
}

} // namespace

CTimelineView::CTimelineView(RecordRows& rows, QAbstractItemView& list, EditHistory& history, QWidget* parent)
    : QAbstractScrollArea(parent), m_rows(rows), m_list(list), m_selection(*list.selectionModel()), m_history(history),
      m_geometry(rows)
{
    InstallTimelineAccessibility();
    setObjectName(QStringLiteral("timeline"));
    setAccessibleName(tr("Timeline"));
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setMouseTracking(true);
    horizontalScrollBar()->setSingleStep(kScrollStep);
    m_thumbnails = new ThumbnailCache(QSize(kThumbnailSide, kThumbnailSide) * devicePixelRatioF(), ThumbnailStore(),
                                      ThumbnailCache::kDefaultBudget / 4, this);
    connect(m_thumbnails, &ThumbnailCache::thumbnailReady, viewport(), [this] { viewport()->update(); });
    connect(&m_selection, &QItemSelectionModel::selectionChanged, viewport(), [this] { viewport()->update(); });
    connect(&m_selection, &QItemSelectionModel::currentChanged, this, &CTimelineView::OnCurrentChanged);
    // Rows shown anew (an opened document) may name pictures changed since.
    connect(m_selection.model(), &QAbstractItemModel::modelReset, m_thumbnails, &ThumbnailCache::Clear);
    m_watcher = std::make_unique<RowChangeWatcher>(rows, [this] { OnRowsChanged(); });
    UpdateScrollRange();
}

CTimelineView::~CTimelineView()
{
    m_watcher.reset();
}

QSize CTimelineView::sizeHint() const
{
    return QSize(600, 110);
}

int CTimelineView::RecordCount() const
{
    return m_rows.GetRecordCount();
}

// The current row's block comes into view, and a screen reader hears of it.
void CTimelineView::OnCurrentChanged(const QModelIndex& current)
{
    const int row = current.row();
    if (row < 0)
        return;
    if (row >= RecordCount()) {
        ScrollToTime(m_geometry.TotalDuration());
        return;
    }
    // A block partly in view (one just clicked) stays where it is.
    if (!m_geometry.BlockRect(row).adjusted(0, 0, 1, 0).intersects(viewport()->rect()))
        ScrollToTime(m_geometry.StartOf(row));
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::Focus);
        event.setChild(row);
        QAccessible::updateAccessibility(&event);
    }
}

void CTimelineView::OnRowsChanged()
{
    // A change of the rows ends a drag: the row it held may be gone.
    if (m_dragRow >= 0)
        CancelDrag();
    viewport()->update();
    // Many rows changed one by one (stamps after a publication) set the
    // scroll bar once, when the event loop turns.
    if (m_rangePending)
        return;
    m_rangePending = true;
    QTimer::singleShot(0, this, [this] {
        m_rangePending = false;
        UpdateScrollRange();
    });
}

void CTimelineView::UpdateScrollRange()
{
    m_geometry.SetViewSize(viewport()->width(), viewport()->height());
    m_geometry.SetZoom(m_geometry.Zoom());
    // Not blocked: the area shows or hides the bar as its range asks.
    QScrollBar& bar = *horizontalScrollBar();
    bar.setRange(0, m_geometry.MaxScroll());
    bar.setPageStep(std::max(viewport()->width(), 1));
    bar.setValue(m_geometry.Scroll());
}

void CTimelineView::SetZoom(double pixelsPerSecond)
{
    m_geometry.SetZoom(pixelsPerSecond);
    UpdateScrollRange();
    viewport()->update();
}

void CTimelineView::ScrollToTime(long long ms)
{
    const int x = m_geometry.XOfTime(ms);
    if (x >= 0 && x < viewport()->width() - TimelineGeometry::kEdgeGrip)
        return;
    m_geometry.SetScroll(m_geometry.Scroll() + x - viewport()->width() / 4);
    UpdateScrollRange();
    viewport()->update();
}

void CTimelineView::SetPlayhead(int ms)
{
    if (ms == m_playhead)
        return;
    m_playhead = ms;
    viewport()->update();
}

QString CTimelineView::BlockName(int row) const
{
    const int kind = m_rows.GetRowKind(row);
    QString name = Trimmed(GetKindLabel(kind)) + QStringLiteral(", ") + DurationText(m_geometry.DurationOf(row));
    if (IsPictureKind(kind))
        name += QStringLiteral(", ") + TimelinePainter::FileNameOf(m_rows.GetRowReference(row));
    else if (kind == RecordKind::CustomColor)
        name += QStringLiteral(", ") + FromCoreText(FormatColorText(m_rows.GetRowValue(row)));
    return name;
}

bool CTimelineView::IsRowSelected(int row) const
{
    return m_selection.isRowSelected(row, QModelIndex());
}

// As the list takes a click: alone, Ctrl toggles the row and Shift selects
// from the row clicked last without Shift to it, where the list allows more than one row. The
// current row moves first, and the selection is set after it, so that a
// list that selects its current row on the move still ends with the rows
// wanted.
void CTimelineView::ClickRow(int row, Qt::KeyboardModifiers modifiers)
{
    QAbstractItemModel* model = m_selection.model();
    const QModelIndex index = model->index(row, 0);
    if (!index.isValid())
        return;
    const int lastColumn = model->columnCount() - 1;
    const bool many = m_list.selectionMode() == QAbstractItemView::ExtendedSelection ||
                      m_list.selectionMode() == QAbstractItemView::MultiSelection;
    QItemSelection wanted;
    if (many && modifiers.testFlag(Qt::ShiftModifier)) {
        // From the row last clicked without Shift (else the current row).
        const int anchor =
            m_anchor >= 0 && m_anchor < RecordCount() ? m_anchor : std::max(m_selection.currentIndex().row(), 0);
        wanted.select(model->index(std::min(anchor, row), 0), model->index(std::max(anchor, row), lastColumn));
    } else if (many && modifiers.testFlag(Qt::ControlModifier)) {
        wanted = m_selection.selection();
        wanted.merge(QItemSelection(index, model->index(row, lastColumn)), QItemSelectionModel::Toggle);
    } else {
        wanted.select(index, model->index(row, lastColumn));
    }
    if (!many || !modifiers.testFlag(Qt::ShiftModifier))
        m_anchor = row;
    m_selection.setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    m_selection.select(wanted, QItemSelectionModel::ClearAndSelect);
}

void CTimelineView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollRange();
}

void CTimelineView::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    UpdateScrollRange();
}

void CTimelineView::scrollContentsBy(int, int)
{
    m_geometry.SetScroll(horizontalScrollBar()->value());
    viewport()->update();
}

void CTimelineView::wheelEvent(QWheelEvent* event)
{
    const QPoint delta = event->angleDelta();
    const int steps = delta.y() != 0 ? delta.y() : delta.x();
    if (event->modifiers().testFlag(Qt::ControlModifier)) {
        m_geometry.ZoomAround(std::pow(kZoomStep, steps / 120.0), int(event->position().x()));
        UpdateScrollRange();
        viewport()->update();
    } else {
        QScrollBar& bar = *horizontalScrollBar();
        bar.setValue(bar.value() - steps * kScrollStep / 120);
    }
    event->accept();
}

void CTimelineView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    const QPoint pos = event->position().toPoint();
    event->accept();
    if (pos.y() < TimelineGeometry::kRulerHeight) {
        m_seeking = true;
        Seek(pos.x());
        return;
    }
    if (const int edge = m_geometry.EdgeAt(pos); edge >= 0) {
        m_dragRow = edge;
        DragEdgeTo(pos.x());
        return;
    }
    if (const int row = m_geometry.BlockAt(pos); row >= 0)
        ClickRow(row, event->modifiers());
}

void CTimelineView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (m_seeking) {
        Seek(pos.x());
    } else if (m_dragRow >= 0) {
        DragEdgeTo(pos.x());
    } else {
        const bool onEdge = m_geometry.EdgeAt(pos) >= 0;
        viewport()->setCursor(onEdge ? Qt::SizeHorCursor : Qt::ArrowCursor);
    }
    event->accept();
}

void CTimelineView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mouseReleaseEvent(event);
    m_seeking = false;
    if (m_dragRow >= 0) {
        DragEdgeTo(event->position().toPoint().x());
        FinishDrag();
    }
    event->accept();
}

// Esc drops a drag; Left and Right go to the block before or after the
// current row's, Home and End to the first and the last (Shift extends).
void CTimelineView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && m_dragRow >= 0) {
        CancelDrag();
        event->accept();
        return;
    }
    const int current = m_selection.currentIndex().row();
    int row = -1;
    switch (event->key()) {
    case Qt::Key_Left:
        row = std::min(current, RecordCount()) - 1;
        break;
    case Qt::Key_Right:
        row = current + 1;
        break;
    case Qt::Key_Home:
        row = 0;
        break;
    case Qt::Key_End:
        row = RecordCount() - 1;
        break;
    default:
        return QAbstractScrollArea::keyPressEvent(event);
    }
    if (row >= 0 && row < RecordCount())
        ClickRow(row, event->modifiers() & Qt::ShiftModifier);
    event->accept();
}

void CTimelineView::Seek(int x)
{
    const long long ms = std::min(m_geometry.TimeAtX(x), m_geometry.TotalDuration());
    SetPlayhead(int(ms));
    emit seekRequested(int(ms));
}

void CTimelineView::DragEdgeTo(int x)
{
    m_geometry.SetTrial(m_dragRow, m_geometry.DurationAtX(m_dragRow, x));
    viewport()->update();
}

void CTimelineView::FinishDrag()
{
    const int row = m_dragRow;
    const int ms = m_geometry.TrialDuration();
    CancelDrag();
    if (ms != m_rows.GetRowDuration(row))
        SetDuration(row, ms);
}

void CTimelineView::CancelDrag()
{
    m_dragRow = -1;
    m_geometry.ClearTrial();
    viewport()->update();
}

void CTimelineView::SetDuration(int row, int ms)
{
    CRealPixRecord record = m_rows.GetRecord(row);
    record.duration = ms;
    m_history.Push(new ReplaceRecordEdit(m_rows, row, record, tr("Set Duration")));
}

void CTimelineView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().color(QPalette::Base));
    TimelinePainter draw(painter, m_geometry, m_rows, palette(), *m_thumbnails);
    draw.DrawRuler();
    draw.DrawBlocks([this](int row) { return IsRowSelected(row); });
    draw.DrawPlayhead(m_playhead);
    draw.DrawTrial();
    // Pictures scrolled out of view are no longer waited for.
    m_thumbnails->KeepOnly(draw.Wanted());
}
