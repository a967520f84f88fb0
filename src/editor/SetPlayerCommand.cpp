/*
 * Switches the document between two kept player settings; the old ones are read at construction,
 * before the first redo replaces them.
 */
#include "editor/SetPlayerCommand.h"

#include "model/SlidewrightDoc.h"

SetPlayerCommand::SetPlayerCommand(CSlidewrightDoc& document, PlayerSettings after, const QString& text)
    : QUndoCommand(text), m_document(document), m_before(document.GetPlayer()), m_after(std::move(after))
{
}

void SetPlayerCommand::redo()
{
    m_document.SetPlayer(m_after);
}

void SetPlayerCommand::undo()
{
    m_document.SetPlayer(m_before);
}
