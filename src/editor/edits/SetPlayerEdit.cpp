/*
 * Exchanges the player settings as a whole. The old ones are read at construction, before redo
 * overwrites them.
 */
#include "editor/edits/SetPlayerEdit.h"

#include "model/SlidewrightDoc.h"

SetPlayerEdit::SetPlayerEdit(CSlidewrightDoc& document, PlayerSettings after, const QString& text)
    : QUndoCommand(text), m_document(document), m_before(document.GetPlayer()), m_after(std::move(after))
{
}

void SetPlayerEdit::redo()
{
    m_document.SetPlayer(m_after);
}

void SetPlayerEdit::undo()
{
    m_document.SetPlayer(m_before);
}
