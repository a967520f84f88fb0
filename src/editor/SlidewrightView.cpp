#include "editor/SlidewrightView.h"

#include "base/EditorSettings.h"
#include "editor/RecordMimeData.h"
#include "editor/RowSelection.h"
#include "editor/ThumbnailSetting.h"
#include "list/RecordListModel.h"
#include "model/RecordKind.h"
#include "model/RecordRows.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QToolTip>
#include <QUrl>

#include <algorithm>

namespace {

// Rows dragged within a list: "<list> <row> <row>...", the list named by its address
// so a drop on another list (or window) is no move.
const QString kRowMimeType = QStringLiteral("application/x-slidewright-row");
// A thumbnail's side in the list, and the kind icons' otherwise.
constexpr int kThumbnailSide = 48;
constexpr int kIconSide = 16;

QStringList LocalFiles(const QMimeData* data)
{
    QStringList paths;
    if (data == nullptr || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    return paths;
}

// The keys of Cut, Copy and Paste belong to those commands alone: handed to
// the table, Ctrl+C would put a cell's text on the clipboard even while Copy
// is disabled.
bool IsClipboardKey(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Paste))
        return true;
    const QKeyCombination key = event->keyCombination();
    const QKeyCombination keys[] = {Qt::CTRL | Qt::Key_C,       Qt::CTRL | Qt::Key_Insert, Qt::CTRL | Qt::Key_X,
                                    Qt::SHIFT | Qt::Key_Delete, Qt::CTRL | Qt::Key_V,      Qt::SHIFT | Qt::Key_Insert};
    return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}

} // namespace

CSlidewrightView::CSlidewrightView(RecordRows& rows, Profile& profile, QWidget* parent)
    : QTableView(parent), m_rows(rows), m_profile(profile), m_model(new CRecordListModel(rows, this))
{
    setModel(m_model);
    m_selection = std::make_unique<RowSelection>(rows, *selectionModel());
    // Rows of one height, without grid or row numbers, like a report list.
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Only a record's Duration cell is edited in place, on F2 or a click
    // on the current row's cell (see mouseReleaseEvent).
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_clickEdit.setSingleShot(true);
    connect(&m_clickEdit, &QTimer::timeout, this, [this] {
        if (m_clickedCell.isValid() && m_clickedCell.row() == m_rows.GetCurrentRow())
            edit(m_clickedCell);
    });
    setIconSize(QSize(kIconSide, kIconSide)); // SVG icons: drawn sharp at any screen density
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    SetUpColumns();

    connect(m_model, &CRecordListModel::currentRowChanged, this, &CSlidewrightView::ShowCurrentRow);
    connect(m_model, &CRecordListModel::rowsChanging, this, [this] {
        m_following = true;
        SelectOnlyCurrentRow();
    });
    connect(m_model, &CRecordListModel::rowsChangeDone, this, [this] {
        m_following = false;
        SelectCurrentRow();
        ScheduleFit(); // a link may need more room, or less
    });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { OnViewCurrentChanged(current); });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &CSlidewrightView::KeepVisibleThumbnails);
    ShowThumbnails(LoadThumbnailSetting(profile));
    ShowCurrentRow(m_rows.GetCurrentRow());
}

void CSlidewrightView::ShowThumbnails(bool on)
{
    const int side = on ? kThumbnailSide : kIconSide;
    m_model->ShowThumbnails(on, kThumbnailSide, devicePixelRatioF());
    setIconSize(QSize(side, side));
    const int textRow = fontMetrics().height() + 4;
    verticalHeader()->setDefaultSectionSize(on ? std::max(side + 4, textRow) : textRow);
    // A thumbnail takes the room of the kind icon and more: the Type column
    // widens, where it must, to keep the longest label beside it whole.
    if (on && header()->sectionSize(0) < TypeWidthWithThumbnails())
        header()->resizeSection(0, TypeWidthWithThumbnails());
}

int CSlidewrightView::TypeWidthWithThumbnails() const
{
    int widest = 0;
    for (int kind = 0; kind <= RecordKind::Last; ++kind)
        widest = std::max(widest, fontMetrics().horizontalAdvance(QString::fromLatin1(GetKindLabel(kind))));
    return kThumbnailSide + 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 8 + widest;
}

bool CSlidewrightView::ThumbnailsShown() const
{
    return m_model->ThumbnailsShown();
}

void CSlidewrightView::KeepVisibleThumbnails()
{
    const int first = rowAt(0);
    const int last = rowAt(viewport()->height() - 1);
    m_model->KeepThumbnailsFor(first, last < 0 ? m_rows.GetRowCount() - 1 : last);
}

CSlidewrightView::~CSlidewrightView()
{
    SaveColumnWidths();
}

void CSlidewrightView::SetUpColumns()
{
    header()->setSectionsMovable(false);
    for (int i = 0; i < CRecordListModel::ColumnCount; ++i)
        header()->resizeSection(i, CRecordListModel::StoredColumnWidth(m_profile, i));
    // Type or Duration made wider or narrower: the Reference column gives or takes.
    connect(header(), &QHeaderView::sectionResized, this, [this](int section) {
        if (section < CRecordListModel::ReferenceColumn)
            FitReferenceColumn();
    });
}

// The Link column keeps what its links need (its heading at least: most
// records have none); the Reference column, whose paths are long, takes the
// rest of the list's width.
void CSlidewrightView::FitReferenceColumn()
{
    if (m_fitting)
        return;
    m_fitting = true;
    QHeaderView& columns = *header();
    const int link = std::max(columns.sectionSizeHint(CRecordListModel::LinkColumn),
                              sizeHintForColumn(CRecordListModel::LinkColumn));
    const int taken = columns.sectionSize(CRecordListModel::TypeColumn) +
                      columns.sectionSize(CRecordListModel::DurationColumn) + link;
    const int reference =
        std::max(columns.sectionSizeHint(CRecordListModel::ReferenceColumn) * 2, viewport()->width() - taken);
    columns.resizeSection(CRecordListModel::ReferenceColumn, reference);
    columns.resizeSection(CRecordListModel::LinkColumn, link);
    m_fitting = false;
}

// Once per turn of the event loop: an edit of many rows at once (a
// selection with gaps) changes them run by run.
void CSlidewrightView::ScheduleFit()
{
    if (m_fitScheduled)
        return;
    m_fitScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_fitScheduled = false;
            FitReferenceColumn();
        },
        Qt::QueuedConnection);
}

void CSlidewrightView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    FitReferenceColumn();
}

void CSlidewrightView::SaveColumnWidths()
{
    for (int i = 0; i < CRecordListModel::ColumnCount; ++i)
        SaveSetting(m_profile, kEditorKeys, CRecordListModel::kColumnWidths[i], header()->sectionSize(i));
}

void CSlidewrightView::ShowCurrentRow(int row)
{
    if (m_leading)
        return;
    const bool following = m_following;
    m_following = true;
    const QModelIndex index = m_model->index(row, 0);
    if (index.isValid()) {
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(index);
    } else {
        selectionModel()->clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    m_following = following;
}

void CSlidewrightView::OnViewCurrentChanged(const QModelIndex& current)
{
    if (m_following)
        return;
    m_leading = true;
    m_rows.SetCurrentRow(current.isValid() ? current.row() : -1);
    m_leading = false;
}

// A change of the rows leaves the current row the selection (it moves the
// current row, or keeps it in place): taken first, the selection has one
// range to follow through the change, not one per selected run.
void CSlidewrightView::SelectOnlyCurrentRow()
{
    const QItemSelection selection = selectionModel()->selection();
    if (selection.size() < 2 && (selection.isEmpty() || selection.front().height() == 1))
        return;
    const int row = m_rows.GetCurrentRow();
    const QModelIndex current = m_model->index(row, 0);
    if (!current.isValid()) {
        selectionModel()->clearSelection();
        return;
    }
    selectionModel()->select(QItemSelection(current, m_model->index(row, CRecordListModel::ColumnCount - 1)),
                             QItemSelectionModel::ClearAndSelect);
}

void CSlidewrightView::SelectCurrentRow()
{
    const int row = m_rows.GetCurrentRow();
    if (row >= 0 && !selectionModel()->isRowSelected(row, QModelIndex()))
        ShowCurrentRow(row);
}

void CSlidewrightView::selectAll()
{
    const int records = m_rows.GetRecordCount();
    if (records == 0)
        return;
    const QItemSelection all(m_model->index(0, 0), m_model->index(records - 1, CRecordListModel::ColumnCount - 1));
    m_following = true;
    selectionModel()->select(all, QItemSelectionModel::ClearAndSelect);
    m_following = false;
}

void CSlidewrightView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTableView::selectionChanged(selected, deselected);
    // The selection is never empty while there is a current row: a Ctrl+click
    // that unmarks the last selected row marks the current row again.
    if (!m_following && !selectionModel()->hasSelection() && m_rows.GetCurrentRow() >= 0)
        ShowCurrentRow(m_rows.GetCurrentRow());
}

// The keys move from row to row as in a list: Home and End go to the first
// and the last row, Left and Right stay on the row.
QModelIndex CSlidewrightView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    switch (action) {
    case MoveHome:
        return m_model->index(0, 0);
    case MoveEnd:
        return m_model->index(m_model->rowCount() - 1, 0);
    case MoveLeft:
    case MoveRight:
    case MoveNext:
    case MovePrevious:
        return currentIndex();
    default:
        return QTableView::moveCursor(action, modifiers);
    }
}

void CSlidewrightView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter in a Duration cell being edited ends that edit alone.
        if (state() != EditingState)
            emit editRequested();
        event->accept();
        return;
    }
    if (IsClipboardKey(event) || event->matches(QKeySequence::SelectAll))
        return event->ignore();
    if (event->key() == Qt::Key_F2 && event->modifiers() == Qt::NoModifier) {
        // The current row's duration, whichever cell is current.
        const QModelIndex cell = m_model->index(m_rows.GetCurrentRow(), CRecordListModel::DurationColumn);
        if (cell.isValid() && (cell.flags() & Qt::ItemIsEditable)) {
            edit(cell);
            return event->accept();
        }
    }
    QTableView::keyPressEvent(event);
}

void CSlidewrightView::mousePressEvent(QMouseEvent* event)
{
    m_clickEdit.stop();
    m_clickedCell = QPersistentModelIndex();
    if (event->button() == Qt::LeftButton) {
        m_pressPoint = event->position().toPoint();
        // A plain click on the Duration cell of the row that is current
        // already edits it, once no double click follows.
        const QModelIndex cell = indexAt(m_pressPoint);
        if (event->modifiers() == Qt::NoModifier && cell.column() == CRecordListModel::DurationColumn &&
            cell.row() == m_rows.GetCurrentRow() && (cell.flags() & Qt::ItemIsEditable))
            m_clickedCell = cell;
    }
    // A click below the rows keeps the current row (and its selection).
    if (!indexAt(event->position().toPoint()).isValid()) {
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void CSlidewrightView::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    if (m_clickedCell.isValid() && indexAt(event->position().toPoint()) == m_clickedCell)
        m_clickEdit.start(QApplication::doubleClickInterval());
}

void CSlidewrightView::mouseDoubleClickEvent(QMouseEvent* event)
{
    m_clickEdit.stop();
    m_clickedCell = QPersistentModelIndex();
    const bool onRow = indexAt(event->position().toPoint()).isValid();
    if (onRow)
        emit editRequested();
    event->accept();
}

QMimeData* CSlidewrightView::MakeRowDragData(int row) const
{
    return MakeRowsDragData({row});
}

QMimeData* CSlidewrightView::MakeRowsDragData(const std::vector<int>& rows) const
{
    std::vector<CRealPixRecord> records;
    QString text = QString::number(reinterpret_cast<quintptr>(this));
    for (int row : rows) {
        records.push_back(m_rows.GetRecord(row));
        text += QLatin1Char(' ') + QString::number(row);
    }
    QMimeData* data = rows.size() == 1 ? MakeRecordMimeData(records.front()) : MakeRecordMimeData(records, QString());
    data->setData(kRowMimeType, text.toLatin1());
    return data;
}

std::vector<int> CSlidewrightView::DraggedRows(const QMimeData* data) const
{
    if (data == nullptr || !data->hasFormat(kRowMimeType))
        return {};
    const QList<QByteArray> parts = data->data(kRowMimeType).split(' ');
    bool listOk = false;
    if (parts.size() < 2 || parts[0].toULongLong(&listOk) != reinterpret_cast<quintptr>(this) || !listOk)
        return {};
    std::vector<int> rows;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        bool rowOk = false;
        const int row = parts[i].toInt(&rowOk);
        // Record rows, each below the one before.
        if (!rowOk || row < 0 || row >= m_rows.GetRecordCount() || (!rows.empty() && row <= rows.back()))
            return {};
        rows.push_back(row);
    }
    return rows;
}

QMimeData* CSlidewrightView::MakeSelectionDragData(int row) const
{
    if (row < 0 || row >= m_rows.GetRecordCount())
        return nullptr;
    std::vector<int> rows = m_selection->Records();
    if (!std::binary_search(rows.begin(), rows.end(), row))
        rows = {row};
    return MakeRowsDragData(rows);
}

// A drag starts on the row pressed, and takes the selected records with it
// (the end mark stays).
void CSlidewrightView::startDrag(Qt::DropActions)
{
    const int row = currentIndex().row();
    QMimeData* data = MakeSelectionDragData(row);
    if (data == nullptr)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // The row's picture, grabbed where the cursor holds it.
    const QRect rect = visualRect(m_model->index(row, 0)).united(visualRect(m_model->index(row, 2)));
    drag->setPixmap(viewport()->grab(rect));
    drag->setHotSpot(m_pressPoint - rect.topLeft());
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
}

bool CSlidewrightView::AcceptDrag(QDragMoveEvent* event)
{
    if (!DraggedRows(event->mimeData()).empty()) {
        const bool copy = event->modifiers().testFlag(Qt::ControlModifier);
        event->setDropAction(copy ? Qt::CopyAction : Qt::MoveAction);
        event->accept();
        ShowDropRow(DropRow(event->position().toPoint()));
        return true;
    }
    ShowDropRow(-1);
    if (LocalFiles(event->mimeData()).isEmpty()) {
        event->ignore();
        return false;
    }
    event->acceptProposedAction();
    return true;
}

void CSlidewrightView::dragEnterEvent(QDragEnterEvent* event)
{
    AcceptDrag(event);
}

void CSlidewrightView::dragMoveEvent(QDragMoveEvent* event)
{
    // The table scrolls a long list while the drag stays near its edges.
    QTableView::dragMoveEvent(event);
    AcceptDrag(event);
}

void CSlidewrightView::dragLeaveEvent(QDragLeaveEvent* event)
{
    ShowDropRow(-1);
    QTableView::dragLeaveEvent(event);
}

void CSlidewrightView::ShowDropRow(int row)
{
    if (row == m_dropRow)
        return;
    m_dropRow = row;
    viewport()->update();
}

// A line along the top of the row a dragged row would land above.
void CSlidewrightView::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    if (m_dropRow < 0)
        return;
    const QRect row = visualRect(m_model->index(m_dropRow, 0));
    QPainter painter(viewport());
    painter.fillRect(QRect(0, row.top(), viewport()->width(), 2), palette().color(QPalette::Text));
}

void CSlidewrightView::dropEvent(QDropEvent* event)
{
    stopAutoScroll();
    setState(NoState);
    ShowDropRow(-1);
    const int row = DropRow(event->position().toPoint());
    if (std::vector<int> sources = DraggedRows(event->mimeData()); !sources.empty()) {
        const bool copy = event->modifiers().testFlag(Qt::ControlModifier);
        event->setDropAction(copy ? Qt::CopyAction : Qt::MoveAction);
        event->accept();
        emit rowsDragged(std::move(sources), row, copy);
        return;
    }
    const QStringList paths = LocalFiles(event->mimeData());
    if (paths.isEmpty())
        return event->ignore();
    event->acceptProposedAction();
    emit filesDropped(paths, row);
}

int CSlidewrightView::DropRow(const QPoint& pos) const
{
    const QModelIndex index = indexAt(pos);
    return index.isValid() ? index.row() : m_rows.GetRowCount() - 1;
}

bool CSlidewrightView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex cell = indexAt(help->pos());
        // The pointer came to another row: its picture is read anew.
        if (cell.row() != m_tipCell.row())
            m_model->ForgetTip();
        m_tipCell = cell;
        m_tipPoint = help->globalPos();
    } else if (event->type() == QEvent::Leave) {
        m_tipCell = QPersistentModelIndex();
        m_model->ForgetTip();
    }
    return QTableView::viewportEvent(event);
}

void CSlidewrightView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
{
    QTableView::dataChanged(topLeft, bottomRight, roles);
    if (!roles.contains(Qt::ToolTipRole) || !m_tipCell.isValid() || !QToolTip::isVisible())
        return;
    if (m_tipCell.row() < topLeft.row() || m_tipCell.row() > bottomRight.row())
        return;
    const QString text = m_tipCell.data(Qt::ToolTipRole).toString();
    if (text != QToolTip::text())
        QToolTip::showText(m_tipPoint, text, viewport(), visualRect(m_tipCell));
}

bool CSlidewrightView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    const bool editing = QTableView::edit(index, trigger, event);
    if (editing && index.column() == CRecordListModel::DurationColumn)
        m_editedCell = index;
    return editing;
}

// The typed text goes to whoever edits the rows: the model keeps nothing.
void CSlidewrightView::commitData(QWidget* editor)
{
    // A message about the text takes the focus from the box, which commits
    // it again: that second time is no new text.
    const auto* box = qobject_cast<QLineEdit*>(editor);
    if (box == nullptr || !m_editedCell.isValid() || m_committing)
        return;
    m_committing = true;
    emit durationEdited(m_editedCell.row(), box->text());
    m_committing = false;
}
