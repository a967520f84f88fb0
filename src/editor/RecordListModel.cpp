/*
 * Presents the record rows as a Qt table of type, duration, reference and link, keeping no copy of
 * them. Views ask through data, which reads the row from m_rows each time. Changes come the other
 * way: the model observes m_rows and turns each pair of notifications into Qt's begin and end
 * calls. Around every insertion, removal, move or reset it also emits rowsChanging first and
 * rowsChangeDone last, so a listener can act before and after the whole change.
 */
#include "editor/RecordListModel.h"

#include "base/Profile.h"
#include "base/ui/CoreText.h"
#include "editor/KindIcons.h"
#include "model/RecordKind.h"
#include "model/RecordRows.h"
#include "pictures/PictureInfo.h"

#include <algorithm>

CRecordListModel::CRecordListModel(RecordRows& rows, QObject* parent) : QAbstractTableModel(parent), m_rows(rows)
{
    m_rows.AddObserver(this);
}

CRecordListModel::~CRecordListModel()
{
    // The rows hold a pointer to this observer, so they must outlive the model and be told when it
    // goes.
    m_rows.RemoveObserver(this);
}

int CRecordListModel::rowCount(const QModelIndex& parent) const
{
    // In a table only the root has rows; a valid parent is a cell and has no children.
    return parent.isValid() ? 0 : m_rows.GetRowCount();
}

int CRecordListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CRecordListModel::data(const QModelIndex& index, int role) const
{
    // Also rejects an index whose row or column is out of range, so the row lookups below get only
    // existing rows.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return Text(index.row(), index.column());
    case Qt::DecorationRole:
        return index.column() == TypeColumn ? QVariant(KindIcon(m_rows.GetRow(index.row()).image)) : QVariant();
    case Qt::TextAlignmentRole:
        return index.column() == DurationColumn ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    case Qt::ToolTipRole:
        return ToolTip(index.row());
    default:
        return QVariant();
    }
}

QVariant CRecordListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QVariant();
    if (role == Qt::TextAlignmentRole)
        return section == DurationColumn ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    if (role != Qt::DisplayRole)
        return QVariant();
    static const char* const kHeadings[ColumnCount] = {"Type", "Duration", "Reference", "Link"};
    // The range test guards the array, as section comes from the caller.
    return section >= 0 && section < ColumnCount ? QVariant(QString::fromLatin1(kHeadings[section])) : QVariant();
}

Qt::ItemFlags CRecordListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Record rows can be dragged to another place; the end mark stays last.
    const Qt::ItemFlags drag = index.row() < rowCount() - 1 ? Qt::ItemIsDragEnabled : Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren | drag;
}

int CRecordListModel::StoredColumnWidth(const Profile& profile, int column)
{
    const ColumnWidth& width = kColumnWidths[column];
    // A stored width is forced into 0 to kWidestColumn, so a negative setting gives 0. The column
    // indexes kColumnWidths unchecked and must be a real one.
    return std::clamp(profile.GetProfileInt(kWidthSection, width.key, width.initial), 0, kWidestColumn);
}

QVariant CRecordListModel::Text(int row, int column) const
{
    const RecordRow& r = m_rows.GetRow(row);
    switch (column) {
    case TypeColumn:
        return FromCoreText(r.type);
    case DurationColumn:
        return FromCoreText(r.duration);
    case ReferenceColumn:
        return FromCoreText(r.reference);
    case LinkColumn:
        return FromCoreText(r.link);
    default:
        return QVariant();
    }
}

QVariant CRecordListModel::ToolTip(int row) const
{
    // Asked for only when the pointer rests on a row, so the picture is
    // inspected then and not kept.
    if (!IsPictureKind(m_rows.GetRowKind(row)))
        return QVariant();
    const QString info = FromCoreText(GetPictureInfo(m_rows.GetRowReference(row)));
    if (info.isEmpty())
        return QVariant();
    QString tip = info;
    tip.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Cut after the line ends were shortened, so each line break counts as one character towards
    // the limit.
    return tip.left(kTipCapacity);
}

void CRecordListModel::RowsAboutToBeInserted(int first, int last)
{
    // Emitted before beginInsertRows, while the model still reports the old rows.
    emit rowsChanging();
    beginInsertRows(QModelIndex(), first, last);
}

void CRecordListModel::RowsInserted(int, int)
{
    endInsertRows();
    // Emitted after endInsertRows, when views have taken in the new rows and row numbers are valid
    // again.
    emit rowsChangeDone();
}

void CRecordListModel::RowsAboutToBeRemoved(int first, int last)
{
    emit rowsChanging();
    beginRemoveRows(QModelIndex(), first, last);
}

void CRecordListModel::RowsRemoved(int, int)
{
    endRemoveRows();
    emit rowsChangeDone();
}

void CRecordListModel::RowsAboutToBeMoved(int first, int last, int to)
{
    emit rowsChanging();
    // The destination is counted before the move: row 1 moved to 3 lands above the old row 3 and
    // ends as row 2. Qt refuses a destination from first to last + 1, where nothing would move;
    // for a dragged row, MoveRecordsCommand::Changes filters those out.
    beginMoveRows(QModelIndex(), first, last, QModelIndex(), to);
}

void CRecordListModel::RowsMoved(int, int, int)
{
    endMoveRows();
    emit rowsChangeDone();
}

void CRecordListModel::RowChanged(int row)
{
    // Covers every column of the row. No rowsChanging is sent, since the number and order of rows
    // stay the same.
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void CRecordListModel::RowsAboutToBeReset()
{
    emit rowsChanging();
    // A reset makes views drop their indexes and selection, unlike the narrower changes above.
    beginResetModel();
}

void CRecordListModel::RowsReset()
{
    endResetModel();
    emit rowsChangeDone();
}

void CRecordListModel::CurrentRowChanged(int row)
{
    // The current row is kept by the rows; the model only passes the news on.
    emit currentRowChanged(row);
}
