/*
 * Turns a drag of record rows into one undoable step that moves or copies them above a target row.
 * PushRowDrag drops drags that would change nothing, words the step and pushes it. Consecutive
 * rows are handed to the list as a block, while rows with gaps are lifted out and put in again
 * together. Both ways of redo store where the first record landed, and undo starts from that row,
 * so it must follow a redo.
 */
#include "editor/edits/MoveRecordsEdit.h"

#include "editor/EditHistory.h"
#include "editor/RowSelection.h"
#include "model/RecordRows.h"

#include <QCoreApplication>

#include <algorithm>

MoveRecordsEdit::MoveRecordsEdit(RecordRows& rows, int source, int target, bool copy, const QString& text)
    : MoveRecordsEdit(rows, std::vector<int>{source}, target, copy, text)
{
}

MoveRecordsEdit::MoveRecordsEdit(RecordRows& rows, std::vector<int> sources, int target, bool copy, const QString& text)
    : QUndoCommand(text), m_rows(rows), m_sources(std::move(sources)), m_target(target), m_copy(copy)
{
}

bool MoveRecordsEdit::Changes(const RecordRows& rows, int source, int target, bool copy)
{
    return Changes(rows, std::vector<int>{source}, target, copy);
}

bool MoveRecordsEdit::Changes(const RecordRows& rows, const std::vector<int>& sources, int target, bool copy)
{
    // The target only has to be a row of the list, while the sources must all be records. The
    // empty test comes first because front() and back() below need an element.
    if (sources.empty() || target < 0 || target >= rows.GetRowCount())
        return false;
    if (sources.front() < 0 || sources.back() >= rows.GetRecordCount() ||
        !std::is_sorted(sources.begin(), sources.end()))
        return false;
    // Onto one of its own rows a selection stays as it is, copied or not;
    // a block moved onto the row below it would land where it stands.
    if (std::binary_search(sources.begin(), sources.end(), target))
        return false;
    // For rows without duplicates, the span equals the count only when there is no gap: 2, 3, 4
    // span 3 and count 3, but 2, 4 span 3 and count 2. Rows with gaps change the list even when
    // dropped just below the last one, since they close up.
    const bool oneRun = sources.back() - sources.front() + 1 == static_cast<int>(sources.size());
    return copy || !oneRun || target != sources.back() + 1;
}

bool MoveRecordsEdit::IsOneRun() const
{
    return m_sources.back() - m_sources.front() + 1 == static_cast<int>(m_sources.size());
}

void MoveRecordsEdit::redo()
{
    // Needs at least one source, which Changes has checked for drags that come through
    // PushRowDrag.
    const int first = m_sources.front();
    const int count = static_cast<int>(m_sources.size());
    if (!IsOneRun()) {
        RedoGathering();
    } else if (m_copy) {
        m_landed = m_rows.CopyRows(first, count, m_target);
        m_rows.SetCurrentRow(m_landed);
    } else {
        m_landed = m_rows.MoveRows(first, count, m_target);
    }
}

// Moving rows 4 and 5 above row 1 lands them at 1, so undo moves them above row 4 + 2 = 6. Rows 1
// and 2 moved above row 5 land at 3 and go back above row 1.
void MoveRecordsEdit::undo()
{
    const int first = m_sources.front();
    const int count = static_cast<int>(m_sources.size());
    if (!IsOneRun()) {
        UndoGathering();
    } else if (m_copy) {
        m_rows.RemoveRows(m_landed, count);
        m_rows.SetCurrentRow(first);
    } else {
        // Above the row now just below the block's old place: the block's
        // first row when it went down, the row after it when it went up.
        m_rows.MoveRows(m_landed, count, first > m_landed ? first + count : first);
    }
}

// Rows with gaps between them: their records are taken out (unless copied)
// and go in together above the target.
void MoveRecordsEdit::RedoGathering()
{
    // All records are read before the first removal, while the source row numbers still hold.
    std::vector<CRealPixRecord> records;
    records.reserve(m_sources.size());
    for (int row : m_sources)
        records.push_back(m_rows.GetRecord(row));
    int target = m_target;
    if (!m_copy) {
        // The runs go from the bottom up, so a removal doesn't shift the rows of the runs still to
        // come.
        const auto runs = RowSelection::Runs(m_sources);
        for (auto run = runs.rbegin(); run != runs.rend(); ++run)
            m_rows.RemoveRows(run->first, run->second);
        // The target moves up by the number of sources removed above it: with sources 1, 3, 4 a
        // target of 6 becomes 3, and a target of 2 becomes 1.
        target -= static_cast<int>(std::lower_bound(m_sources.begin(), m_sources.end(), m_target) - m_sources.begin());
    }
    m_landed = m_rows.InsertRecords(target, records);
    m_rows.SetCurrentRow(m_landed);
}

void MoveRecordsEdit::UndoGathering()
{
    const int count = static_cast<int>(m_sources.size());
    // The records come from the list itself, as the edit keeps no copy of them. They have to be
    // read before the removal below.
    std::vector<CRealPixRecord> records = m_rows.GetRecords(m_landed, count);
    m_rows.RemoveRows(m_landed, count);
    if (!m_copy) {
        // Top down, each record back at its own row.
        std::size_t next = 0;
        // Going down, each insert restores the numbering the next run was counted in: for sources
        // 1, 3, 4 the record of row 1 goes in first, which makes row 3 the right place for the
        // other two.
        for (const auto& [first, run] : RowSelection::Runs(m_sources)) {
            const std::vector<CRealPixRecord> part(records.begin() + static_cast<std::ptrdiff_t>(next),
                                                   records.begin() + static_cast<std::ptrdiff_t>(next + run));
            m_rows.InsertRecords(first, part);
            next += static_cast<std::size_t>(run);
        }
    }
    m_rows.SetCurrentRow(m_sources.front());
}

bool PushRowDrag(RecordRows& rows, EditHistory& history, int source, int target, bool copy)
{
    return PushRowDrag(rows, history, std::vector<int>{source}, target, copy);
}

bool PushRowDrag(RecordRows& rows, EditHistory& history, const std::vector<int>& sources, int target, bool copy)
{
    // This has to pass before an edit is built, because redo and undo don't check the sources or
    // the target again.
    if (!MoveRecordsEdit::Changes(rows, sources, target, copy))
        return false;
    const int count = static_cast<int>(sources.size());
    QString text;
    if (count == 1)
        text = copy ? QCoreApplication::translate("PushRowDrag", "Copy Record")
                    : QCoreApplication::translate("PushRowDrag", "Move Record");
    else
        text = (copy ? QCoreApplication::translate("PushRowDrag", "Copy %1 Records")
                     : QCoreApplication::translate("PushRowDrag", "Move %1 Records"))
                   .arg(count);
    history.Push(new MoveRecordsEdit(rows, sources, target, copy, text));
    return true;
}
