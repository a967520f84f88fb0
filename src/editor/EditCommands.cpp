/*
 * Turns the delete, undo and redo actions into calls on the edit history. The deletes build a
 * RemoveRecordsEdit and push it; the history answers with its changed signal, on which the Undo
 * and Redo menu texts are built anew.
 */
#include "editor/EditCommands.h"

#include "editor/CommandTable.h"
#include "editor/EditHistory.h"
#include "editor/RowSelection.h"
#include "editor/edits/RemoveRecordsEdit.h"
#include "model/RecordRows.h"

#include <QAction>

namespace {

// The table's menu text with the step's name after the command's own word:
// "&Undo\tCtrl+Z" becomes "&Undo Delete\tCtrl+Z".
QString NamedText(int id, const QString& step)
{
    // Starts from the table's text each time, not from what the action shows now, so step names do
    // not pile up.
    const QString text = QString::fromLatin1(FindCommand(id)->menuText);
    if (step.isEmpty())
        return text;
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    // The step goes in before the tab, because a menu text's shortcut part must stay last.
    return tab < 0 ? text + QLatin1Char(' ') + step : text.left(tab) + QLatin1Char(' ') + step + text.mid(tab);
}

} // namespace

EditCommands::EditCommands(RecordRows& rows, EditHistory& history, const CCommandTable& table,
                           const RowSelection& selection, QObject* parent)
    : QObject(parent), m_rows(rows), m_history(history), m_table(table), m_selection(selection)
{
    connect(&history, &EditHistory::changed, this, &EditCommands::ShowStepNames);
    // The signal comes only with the next change, so the texts for the history as it stands are
    // set here.
    ShowStepNames();
}

void EditCommands::Delete()
{
    const std::vector<int> records = m_selection.Records();
    if (records.empty())
        return;
    const int count = static_cast<int>(records.size());
    // Push runs the edit at once, and the undo stack owns it from then on.
    m_history.Push(
        new RemoveRecordsEdit(m_rows, records, count == 1 ? tr("Delete") : tr("Delete %1 Records").arg(count)));
}

void EditCommands::DeleteAll()
{
    // Without this test an empty list would gain a step that removes nothing.
    if (m_rows.GetRecordCount() > 0)
        m_history.Push(new RemoveRecordsEdit(m_rows, 0, m_rows.GetRecordCount(), tr("Delete All")));
}

void EditCommands::Undo()
{
    m_history.Undo();
}

void EditCommands::Redo()
{
    m_history.Redo();
}

void EditCommands::ShowStepNames()
{
    m_table.Action(Command::EditUndo)->setText(NamedText(Command::EditUndo, m_history.UndoText()));
    m_table.Action(Command::EditRedo)->setText(NamedText(Command::EditRedo, m_history.RedoText()));
}

void ConnectEditCommands(const CCommandTable& table, EditCommands& commands)
{
    const std::pair<int, void (EditCommands::*)()> handlers[] = {
        {Command::EditDelete, &EditCommands::Delete},
        {Command::EditDeleteAll, &EditCommands::DeleteAll},
        {Command::EditUndo, &EditCommands::Undo},
        {Command::EditRedo, &EditCommands::Redo},
    };
    for (const auto& [id, handler] : handlers)
        QObject::connect(table.Action(id), &QAction::triggered, &commands, handler);
}
