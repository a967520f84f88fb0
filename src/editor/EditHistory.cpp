#include "editor/EditHistory.h"

#include "base/EditorSettings.h"
#include "model/SlidewrightDoc.h"

EditHistory::EditHistory(const Profile& profile, CSlidewrightDoc* document, QObject* parent)
    : QObject(parent), m_document(document)
{
    m_stack.setUndoLimit(LoadSetting(profile, kEditorKeys, &EditorSettings::undoLimit));
    connect(&m_stack, &QUndoStack::indexChanged, this, &EditHistory::FollowStack);
    connect(&m_stack, &QUndoStack::cleanChanged, this, &EditHistory::FollowStack);
}

EditHistory::~EditHistory()
{
    // The stack clears itself as it goes: the document hears nothing of it.
    disconnect(&m_stack, nullptr, this, nullptr);
}

void EditHistory::Push(QUndoCommand* edit)
{
    m_stack.push(edit);
}

void EditHistory::Undo()
{
    m_stack.undo();
}

void EditHistory::Redo()
{
    m_stack.redo();
}

void EditHistory::Clear()
{
    m_stack.clear();
    emit cleared();
    emit changed();
}

void EditHistory::MarkSaved()
{
    m_stack.setClean();
    emit changed();
}

void EditHistory::MarkUnsaved()
{
    m_stack.resetClean();
    emit changed();
}

void EditHistory::FollowStack()
{
    // A step dropped off a full stack may have been the one saved: then no
    // step is clean any more, and the document stays modified.
    if (m_document != nullptr)
        m_document->SetModifiedFlag(!m_stack.isClean());
    emit changed();
}
