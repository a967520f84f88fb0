/*
 * Runs the picture conversion dialog over the stored window when the Convert action triggers.
 */
#include "app/ConvertCommand.h"

#include "base/ui/MessageBoxPrompt.h"
#include "editor/CommandTable.h"
#include "pictures/ui/ConvertDialog.h"

#include <QAction>

// No QObject parent is set, so the creator owns this object.
ConvertCommand::ConvertCommand(Profile& profile, QWidget* window) : m_profile(profile), m_window(window) {}

void ConvertCommand::Convert()
{
    CMessageBoxPrompt prompt(m_window);
    RunConvertDialog(m_profile, prompt, m_window);
}

void ConnectConvertCommand(const CCommandTable& table, ConvertCommand& command)
{
    // With the command as receiver, Qt disconnects when it is destroyed.
    QObject::connect(table.Action(Command::Convert), &QAction::triggered, &command, &ConvertCommand::Convert);
}
