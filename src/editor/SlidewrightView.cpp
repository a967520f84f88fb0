#include "editor/SlidewrightView.h"

#include "base/Profile.h"
#include "editor/RecordListModel.h"
#include "editor/ThumbnailSetting.h"
#include "model/RecordKind.h"
#include "model/RecordRows.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QUrl>

#include <algorithm>

namespace {

constexpr const char* kSection = "Editor";

struct ColumnWidth {
    const char* key;
    int initial;
};
constexpr ColumnWidth kWidths[CRecordListModel::ColumnCount] = {
    {"WidthType", 130}, {"WidthDur", 58}, {"WidthRef", 260}, {"WidthLink", 260}};
// A damaged profile must not make a column vanish off the screen.
constexpr int kWidestColumn = 4000;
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

} // namespace

CSlidewrightView::CSlidewrightView(RecordRows& rows, Profile& profile, QWidget* parent)
    : QTableView(parent), m_rows(rows), m_profile(profile), m_model(new CRecordListModel(rows, this))
{
    setModel(m_model);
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
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIconSize(QSize(kIconSide, kIconSide)); // SVG icons: drawn sharp at any screen density
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DropOnly);
    SetUpColumns();

    connect(m_model, &CRecordListModel::currentRowChanged, this, &CSlidewrightView::ShowCurrentRow);
    connect(m_model, &CRecordListModel::rowsChanging, this, [this] { m_following = true; });
    connect(m_model, &CRecordListModel::rowsChangeDone, this, [this] { m_following = false; });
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
    header()->setStretchLastSection(true); // the link column fills what the window has to spare
    header()->setSectionsMovable(false);
    for (int i = 0; i < CRecordListModel::ColumnCount; ++i) {
        const int width = m_profile.GetProfileInt(kSection, kWidths[i].key, kWidths[i].initial);
        header()->resizeSection(i, std::clamp(width, 0, kWidestColumn));
    }
}

void CSlidewrightView::SaveColumnWidths()
{
    for (int i = 0; i < CRecordListModel::ColumnCount; ++i)
        m_profile.WriteProfileInt(kSection, kWidths[i].key, header()->sectionSize(i));
}

void CSlidewrightView::ShowCurrentRow(int row)
{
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
    if (!m_following)
        m_rows.SetCurrentRow(current.isValid() ? current.row() : -1);
}

void CSlidewrightView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTableView::selectionChanged(selected, deselected);
    // The current row is always the one selected: a Ctrl+click cannot leave
    // it unmarked.
    if (!m_following && selectionModel()->selectedRows().isEmpty() && m_rows.GetCurrentRow() >= 0)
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
        emit editRequested();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void CSlidewrightView::mousePressEvent(QMouseEvent* event)
{
    // A click below the rows keeps the current row (and its selection).
    if (!indexAt(event->position().toPoint()).isValid()) {
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void CSlidewrightView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const bool onRow = indexAt(event->position().toPoint()).isValid();
    if (onRow)
        emit editRequested();
    event->accept();
}

void CSlidewrightView::dragEnterEvent(QDragEnterEvent* event)
{
    if (LocalFiles(event->mimeData()).isEmpty())
        return event->ignore();
    event->acceptProposedAction();
}

void CSlidewrightView::dragMoveEvent(QDragMoveEvent* event)
{
    if (LocalFiles(event->mimeData()).isEmpty())
        return event->ignore();
    event->acceptProposedAction();
}

void CSlidewrightView::dropEvent(QDropEvent* event)
{
    const QStringList paths = LocalFiles(event->mimeData());
    if (paths.isEmpty())
        return event->ignore();
    event->acceptProposedAction();
    emit filesDropped(paths, DropRow(event->position().toPoint()));
}

int CSlidewrightView::DropRow(const QPoint& pos) const
{
    const QModelIndex index = indexAt(pos);
    return index.isValid() ? index.row() : m_rows.GetRowCount() - 1;
}
