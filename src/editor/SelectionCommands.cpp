/*
 * Carries out the commands that set durations and insert transitions. Each collects its rows, asks
 * or parses for the values, and returns early on cancel, bad input or nothing to do, so that an
 * edit reaches EditHistory only when there is something to change. The row lists come from
 * RowSelection, except for a duration typed into a cell, which names its own row.
 */
#include "editor/SelectionCommands.h"

#include "base/ui/CoreText.h"
#include "base/ui/MessageBoxPrompt.h"
#include "base/ui/UiHooks.h"
#include "editor/CommandTable.h"
#include "editor/DurationEntry.h"
#include "editor/EditHistory.h"
#include "editor/RowSelection.h"
#include "editor/SetDurationDialog.h"
#include "editor/TransitionPlan.h"
#include "editor/TransitionsDialog.h"
#include "editor/edits/InsertAboveRowsEdit.h"
#include "editor/edits/SetDurationsEdit.h"
#include "model/RecordKind.h"
#include "model/RecordLimits.h"
#include "model/RecordRows.h"
#include "script/DurationSettings.h"

#include <QAction>

namespace {

QString DurationStepName(int count)
{
    return count == 1 ? QObject::tr("Set Duration") : QObject::tr("Set Duration of %1 Records").arg(count);
}

} // namespace

SelectionCommands::SelectionCommands(RecordRows& rows, EditHistory& history, const RowSelection& selection,
                                     const Profile& profile, QWidget* dialogParent, QObject* parent)
    : QObject(parent), m_rows(rows), m_history(history), m_selection(selection), m_profile(profile),
      m_dialogParent(dialogParent)
{
}

void SelectionCommands::SetDuration()
{
    std::vector<int> records = m_selection.Records();
    // Records falls back on the current row, so this is empty only when that is no record either.
    if (records.empty())
        return;
    // Taken now because records is moved into the edit below, while the step's name still needs
    // the number.
    const int count = static_cast<int>(records.size());
    // The dialog starts from the first selected record's duration, even when the others differ.
    SetDurationDialog dialog(m_rows.GetRowDuration(records.front()), count, m_dialogParent);
    if (UiHooks::ExecDialog(dialog) != QDialog::Accepted)
        return;
    m_history.Push(new SetDurationsEdit(m_rows, std::move(records), dialog.Duration(), DurationStepName(count)));
}

void SelectionCommands::InsertTransitions()
{
    std::vector<int> scope = m_selection.Records();
    // The end mark counts here but is not in scope: one record selected together with it makes two
    // rows, so the scope stays that one record instead of widening to the whole list.
    if (m_selection.SelectedRowCount() <= 1) {
        scope.clear();
        for (int row = 0; row < m_rows.GetRecordCount(); ++row)
            scope.push_back(row);
    }
    std::vector<int> above = MissingTransitions(m_rows, scope);
    if (above.empty()) {
        ShowWarning(tr("Every two pictures here already have an effect between them."));
        return;
    }
    const int count = static_cast<int>(above.size());
    TransitionsDialog dialog(LoadDurationSettings(m_profile), count, m_dialogParent);
    if (UiHooks::ExecDialog(dialog) != QDialog::Accepted)
        return;
    const CRealPixRecord effect = MakeRecord(dialog.Kind(), dialog.Duration(), std::string());
    // One copy of the effect for each place it goes in, so the check sees the full number of new
    // records. It comes before the push: a refusal adds no step to the history.
    const std::vector<CRealPixRecord> entering(above.size(), effect);
    if (Result fits = CheckEnteringRecords(m_rows, entering); !fits) {
        ShowWarning(FromCoreText("No transition was inserted: " + fits.GetMessage()));
        return;
    }
    const QString name = count == 1 ? tr("Insert Transition") : tr("Insert %1 Transitions").arg(count);
    m_history.Push(new InsertAboveRowsEdit(m_rows, std::move(above), effect, name));
}

void SelectionCommands::SetDurationText(int row, const QString& text)
{
    // With 5 records, rows 0 to 4 pass; the end mark and -1 do not.
    if (row < 0 || row >= m_rows.GetRecordCount())
        return;
    QString message;
    const std::optional<int> duration = DurationEntry::Read(text, &message);
    if (!duration) {
        ShowWarning(message);
        return;
    }
    // Without this, leaving the cell unchanged would add an undo step that does nothing.
    if (*duration == m_rows.GetRowDuration(row))
        return; // the cell was left as it was
    m_history.Push(new SetDurationsEdit(m_rows, {row}, *duration, DurationStepName(1)));
}

void SelectionCommands::ShowWarning(const QString& text)
{
    CMessageBoxPrompt(m_dialogParent).Show(QMessageBox::Warning, text, QMessageBox::Ok);
}

void ConnectSelectionCommands(const CCommandTable& table, SelectionCommands& commands)
{
    const std::pair<int, void (SelectionCommands::*)()> handlers[] = {
        {Command::EditSetDuration, &SelectionCommands::SetDuration},
        {Command::InsertTransitions, &SelectionCommands::InsertTransitions},
    };
    // With commands as the receiver, Qt drops these connections when it is destroyed.
    for (const auto& [id, handler] : handlers)
        QObject::connect(table.Action(id), &QAction::triggered, &commands, handler);
}
