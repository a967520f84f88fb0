#include "list/RecordListModel.h"

#include "base/EditorSettings.h"
#include "base/ui/AsyncTask.h"
#include "base/ui/CoreText.h"
#include "list/KindIcons.h"
#include "list/RowDecorations.h"
#include "list/ThumbnailCache.h"
#include "model/RecordKind.h"
#include "model/RecordRows.h"
#include "model/ui/QtColor.h"
#include "pictures/PictureInfo.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {

// The side of a kind's icon in the list, without thumbnails.
constexpr int kKindIconSide = 16;

} // namespace

CRecordListModel::CRecordListModel(RecordRows& rows, QObject* parent) : QAbstractTableModel(parent), m_rows(rows)
{
    // The rows may already hold records when the model is made, and no announcement will come for
    // those, so a first check is asked for here.
    m_rows.AddObserver(this);
    ScheduleCheck();
}

CRecordListModel::~CRecordListModel()
{
    // The rows keep a pointer to this observer and would call a destroyed model without this. It
    // also means that the rows must outlive the model.
    m_rows.RemoveObserver(this);
}

int CRecordListModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: only the invisible root has rows, so a valid parent, which is a cell,
    // gets 0.
    return parent.isValid() ? 0 : m_rows.GetRowCount();
}

int CRecordListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CRecordListModel::data(const QModelIndex& index, int role) const
{
    // The helpers below index the rows without tests of their own, so an invalid index, one of
    // another model or one past the end has to stop here.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return Text(index.row(), index.column());
    case Qt::EditRole:
        // The editor opened in a duration cell starts from the same text as the cell shows.
        return index.column() == DurationColumn ? Text(index.row(), index.column()) : QVariant();
    case Qt::DecorationRole:
        return index.column() == TypeColumn ? Decoration(index.row()) : QVariant();
    case KindIconRole:
        return index.column() == TypeColumn ? QVariant(KindIcon(m_rows.GetRow(index.row()).image)) : QVariant();
    case Qt::TextAlignmentRole:
        return index.column() == DurationColumn ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    case Qt::ToolTipRole:
        return ToolTip(index.row());
    case FindingRole: {
        const SequenceFinding* finding = FindingOf(index.row());
        if (finding == nullptr)
            return QVariant();
        return QString::fromLatin1(finding->reportClass == ReportClass::Error ? "error" : "warning");
    }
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
    return section >= 0 && section < ColumnCount ? QVariant(QString::fromLatin1(kHeadings[section])) : QVariant();
}

Qt::ItemFlags CRecordListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Record rows can be dragged to another place; the end mark stays last.
    const bool record = index.row() < rowCount() - 1;
    // The last row is the end mark: with four rows, rows 0 to 2 can be dragged and row 3 cannot.
    const Qt::ItemFlags drag = record ? Qt::ItemIsDragEnabled : Qt::NoItemFlags;
    // A record's duration is typed in place; the view hands the text on
    // (the model takes no edit itself).
    const Qt::ItemFlags edit = record && index.column() == DurationColumn ? Qt::ItemIsEditable : Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren | drag | edit;
}

int CRecordListModel::StoredColumnWidth(const Profile& profile, int column)
{
    // The column indexes the array directly, so it must be from 0 to ColumnCount - 1.
    return LoadSetting(profile, kEditorKeys, kColumnWidths[column]);
}

QVariant CRecordListModel::Text(int row, int column) const
{
    const RecordRow& r = m_rows.GetRow(row);
    switch (column) {
    case TypeColumn:
        return QString::fromLatin1(r.Type());
    case DurationColumn:
        return FromCoreText(r.duration);
    case ReferenceColumn:
        return FromCoreText(r.Reference());
    case LinkColumn:
        return FromCoreText(r.Link());
    default:
        return QVariant();
    }
}

QString CRecordListModel::ReadingText()
{
    return tr("Reading...");
}

// Emptying the tip is not enough: a read may still be under way. Raising the run number makes
// TakePictureInfo drop its answer, which would otherwise be stored as ready in the emptied tip.
void CRecordListModel::ForgetTip()
{
    m_tip = PictureTip();
    ++m_tipRun;
}

// Asked for when the pointer rests on a row: the file (on a slow disk or a
// network share, or a large GIF whose frames are counted) is read on a
// pool thread, and the tip is asked for again when the answer is in.
QString CRecordListModel::PictureTipInfo(const std::string& reference) const
{
    const QString path = FromCoreText(reference);
    if (m_tip.path == path && m_tip.ready)
        return m_tip.info;
    // Only another path starts a read. While one is under way for the same path, repeated tooltip
    // requests fall through to the reading text and start no second one.
    if (m_tip.path != path) {
        m_tip = PictureTip{path, QString(), false};
        const unsigned run = ++m_tipRun;
        // Tooltips are asked for through the const data(), but the answer is delivered to a member
        // that changes the model and emits a signal.
        auto* self = const_cast<CRecordListModel*>(this);
        RunAsync(
            self, [reference](const CancelFlag&) { return GetPictureInfo(reference); },
            [self, run, path](std::string info) { self->TakePictureInfo(run, path, info); });
    }
    return ReadingText();
}

void CRecordListModel::TakePictureInfo(unsigned run, const QString& path, const std::string& info)
{
    // If the pointer goes from picture A (run 1) to picture B (run 2), a late answer for A carries
    // 1 and is dropped, so it can't appear as B's information.
    if (run != m_tipRun)
        return;
    m_tip.info = FromCoreText(info);
    m_tip.info.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    m_tip.ready = true;
    const std::string reference = ToCoreText(path);
    // Several rows may show the same file, so each picture row with this reference is announced,
    // not just the one under the pointer.
    for (int row = 0; row < m_rows.GetRowCount(); ++row) {
        if (m_rows.GetRow(row).Reference() == reference && IsPictureKind(m_rows.GetRowKind(row)))
            emit dataChanged(index(row, 0), index(row, ColumnCount - 1), {Qt::ToolTipRole});
    }
}

QVariant CRecordListModel::ToolTip(int row) const
{
    const SequenceFinding* finding = FindingOf(row);
    const QString report = finding != nullptr ? FromCoreText(finding->Text()) : QString();
    if (!IsPictureKind(m_rows.GetRowKind(row)))
        return report.isEmpty() ? QVariant() : QVariant(report);
    QString tip = report;
    if (!tip.isEmpty())
        tip += QLatin1Char('\n');
    if (m_thumbnails != nullptr) {
        const ThumbnailCache::Entry* entry = m_thumbnails->Find(FromCoreText(m_rows.GetRowReference(row)));
        if (entry != nullptr && entry->image.isNull())
            tip = tr("The picture cannot be shown: %1").arg(entry->problem);
    }
    const QString info = PictureTipInfo(m_rows.GetRowReference(row));
    if (!tip.isEmpty() && !info.isEmpty())
        tip += QLatin1Char('\n');
    tip += info;
    if (tip.isEmpty())
        return QVariant();
    // The cut applies to the finished text, the finding's report included, not to the picture
    // information alone.
    return tip.left(kTipCapacity);
}

QVariant CRecordListModel::Decoration(int row) const
{
    const QVariant plain = PlainDecoration(row);
    const SequenceFinding* finding = FindingOf(row);
    if (finding == nullptr)
        return plain;
    // The plain decoration is either an icon, which has no size of its own, or a finished pixmap.
    // The badge is painted on a pixmap, so an icon is first rendered at the side the list uses at
    // present.
    const int side = m_thumbnails != nullptr ? m_thumbnailSide : kKindIconSide;
    const QPixmap base =
        plain.typeId() == QMetaType::QIcon ? plain.value<QIcon>().pixmap(side) : plain.value<QPixmap>();
    return FindingBadge(base, finding->reportClass == ReportClass::Error);
}

QVariant CRecordListModel::PlainDecoration(int row) const
{
    const int kind = m_rows.GetRow(row).image;
    // The end mark is kept out of the picture and colour cases and gets its kind icon even with
    // thumbnails on. So does a colour record whose value is kNoColor.
    if (m_thumbnails != nullptr && row < m_rows.GetRowCount() - 1) {
        if (IsPictureKind(m_rows.GetRowKind(row)))
            return ThumbnailOf(row);
        const ColorValue color = m_rows.GetRowValue(row);
        if (IsColorKind(m_rows.GetRowKind(row)) && color != kNoColor)
            return ColorSwatch(ToQColor(color), m_thumbnailSide, m_ratio);
    }
    return KindIcon(kind);
}

QVariant CRecordListModel::ThumbnailOf(int row) const
{
    const QIcon kind = KindIcon(m_rows.GetRow(row).image);
    // Needs m_thumbnails to be set, which PlainDecoration tests. A null entry means that the
    // picture has been requested and OnThumbnailReady will have the row painted again; an entry
    // with a null image is a final failure and gets the marked placeholder.
    const ThumbnailCache::Entry* entry = m_thumbnails->Find(FromCoreText(m_rows.GetRowReference(row)));
    if (entry == nullptr)
        return PlaceholderDecoration(kind, false, m_thumbnailSide, m_ratio);
    if (entry->image.isNull())
        return PlaceholderDecoration(kind, true, m_thumbnailSide, m_ratio);
    return ThumbnailDecoration(entry->image, kind, m_thumbnailSide, m_ratio);
}

void CRecordListModel::ShowThumbnails(bool on, int side, qreal ratio)
{
    if (on == ThumbnailsShown() && side == m_thumbnailSide && ratio == m_ratio)
        return;
    // A cache makes its images for one box size, so another side or ratio needs a new cache and
    // drops all images held. The early return above spares them when nothing has changed.
    delete m_thumbnails;
    m_thumbnails = nullptr;
    m_thumbnailSide = side;
    m_ratio = ratio;
    if (on) {
        // The cache counts in device pixels: a side of 48 at a ratio of 1.5 asks for images of up
        // to 72 by 72.
        const int pixels = qRound(side * ratio);
        m_thumbnails =
            new ThumbnailCache(QSize(pixels, pixels), ThumbnailStore(), ThumbnailCache::kDefaultBudget, this);
        connect(m_thumbnails, &ThumbnailCache::thumbnailReady, this, &CRecordListModel::OnThumbnailReady);
    }
    if (m_rows.GetRowCount() > 0)
        emit dataChanged(index(0, TypeColumn), index(m_rows.GetRowCount() - 1, TypeColumn),
                         {Qt::DecorationRole, Qt::ToolTipRole});
}

void CRecordListModel::KeepThumbnailsFor(int first, int last)
{
    if (m_thumbnails == nullptr)
        return;
    QSet<QString> wanted;
    // A range reaching outside the rows is cut to them, so -1 as first starts at row 0. An empty
    // range leaves nothing wanted and cancels every pending request.
    for (int row = std::max(first, 0); row <= last && row < m_rows.GetRowCount(); ++row) {
        if (IsPictureKind(m_rows.GetRowKind(row)))
            wanted.insert(FromCoreText(m_rows.GetRowReference(row)));
    }
    m_thumbnails->KeepOnly(wanted);
}

void CRecordListModel::OnThumbnailReady(const QString& path)
{
    // The cache reports a path, not a row; rows may have moved since the request, so they are
    // searched by reference.
    const std::string reference = ToCoreText(path);
    for (int row = 0; row < m_rows.GetRowCount(); ++row) {
        if (m_rows.GetRow(row).Reference() == reference && IsPictureKind(m_rows.GetRowKind(row)))
            emit dataChanged(index(row, TypeColumn), index(row, TypeColumn), {Qt::DecorationRole, Qt::ToolTipRole});
    }
}

const SequenceFinding* CRecordListModel::FindingOf(int row) const
{
    // Until the check of the rows as they are arrives, no row is marked
    // from an older check that may belong to other rows.
    if (m_checkPending || row < 0 || row >= static_cast<int>(m_findings.size()))
        return nullptr;
    // The pointer leads into m_findings and is good only until TakeFindings replaces them, so
    // callers use it at once and don't keep it.
    const SequenceFinding& finding = m_findings[static_cast<std::size_t>(row)];
    return finding.IsReported() ? &finding : nullptr;
}

void CRecordListModel::ScheduleCheck()
{
    if (m_checkPending)
        return;
    m_checkPending = true;
    // The queued call runs after control is back in the event loop. Ten rows inserted in one go
    // therefore cause one check, made on the rows as they stand after the last insertion.
    QMetaObject::invokeMethod(this, &CRecordListModel::RunCheck, Qt::QueuedConnection);
}

void CRecordListModel::RunCheck()
{
    // The worker gets its own copy of the kinds, because the rows may be edited on this thread
    // while it runs. The lower bound of 0 keeps a negative count from becoming a huge size in
    // reserve.
    std::vector<int> kinds;
    kinds.reserve(static_cast<std::size_t>(std::max(m_rows.GetRecordCount(), 0)));
    for (int row = 0; row < m_rows.GetRecordCount(); ++row)
        kinds.push_back(m_rows.GetRowKind(row));
    const unsigned run = ++m_checkRun;
    RunAsync(
        this, [kinds = std::move(kinds)](const CancelFlag&) { return FindSequenceFaults(kinds); },
        [this, run](std::vector<SequenceFinding> findings) {
            if (run == m_checkRun)
                TakeFindings(std::move(findings));
        });
}

void CRecordListModel::TakeFindings(std::vector<SequenceFinding> findings)
{
    m_findings = std::move(findings);
    // Must come before dataChanged: FindingOf returns nothing while the flag is set, so a view
    // asking again at once would paint no badges.
    m_checkPending = false;
    if (m_rows.GetRowCount() > 0)
        emit dataChanged(index(0, TypeColumn), index(m_rows.GetRowCount() - 1, TypeColumn),
                         {Qt::DecorationRole, Qt::ToolTipRole, FindingRole});
    emit sequenceChecked();
}

void CRecordListModel::RowsAboutToBeInserted(int first, int last)
{
    // Listeners hear of the change before Qt does, as a view may already adjust its selection
    // inside the begin and end calls.
    emit rowsChanging();
    beginInsertRows(QModelIndex(), first, last);
}

void CRecordListModel::RowsInserted(int, int)
{
    // The insertion is closed first, so that whoever hears rowsChangeDone finds the model and the
    // view in step with the rows.
    endInsertRows();
    ScheduleCheck();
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
    ScheduleCheck();
    emit rowsChangeDone();
}

void CRecordListModel::RowsAboutToBeMoved(int first, int last, int to)
{
    emit rowsChanging();
    // Qt counts the target in the numbering before the move: putting row 1 below row 3 takes 4 as
    // to. It refuses a target from first to last + 1, so the rows must not announce such a move.
    beginMoveRows(QModelIndex(), first, last, QModelIndex(), to);
}

void CRecordListModel::RowsMoved(int, int, int)
{
    endMoveRows();
    ScheduleCheck();
    emit rowsChangeDone();
}

void CRecordListModel::RowChanged(int row)
{
    // No roles are named, which tells the view that all of them may have changed. A new kind can
    // also alter the findings of other rows, hence the check of the whole list.
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
    ScheduleCheck();
}

void CRecordListModel::RowsAboutToBeReset()
{
    emit rowsChanging();
    beginResetModel();
}

void CRecordListModel::RowsReset()
{
    // A document opened (or opened again) shows its pictures as they are now.
    if (m_thumbnails != nullptr)
        m_thumbnails->Clear();
    // The view asks for everything again once the reset ends, so the old thumbnails have to be
    // gone before this call.
    endResetModel();
    ScheduleCheck();
    emit rowsChangeDone();
}

void CRecordListModel::CurrentRowChanged(int row)
{
    emit currentRowChanged(row);
}
