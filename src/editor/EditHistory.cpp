#include "editor/EditHistory.h"

#include "base/EditorSettings.h"
#include "model/SlidewrightDoc.h"

EditHistory::EditHistory(const Profile& profile, CSlidewrightDoc* document, QObject* parent)
    : QObject(parent), m_document(document)
{
    m_stack.setUndoLimit(LoadSetting(profile, kEditorKeys, &EditorSettings::undoLimit));
    // From here on the stack alone says whether the document is modified; a
    // document modified already has no clean step.
    if (m_document != nullptr) {
        m_document->SetMarksItself(false);
        if (m_document->IsModified())
            m_stack.resetClean();
    }
    connect(&m_stack, &QUndoStack::indexChanged, this, &EditHistory::FollowStack);
    connect(&m_stack, &QUndoStack::cleanChanged, this, &EditHistory::FollowStack);
}

EditHistory::~EditHistory()
{
    // The stack clears itself as it goes: the document hears nothing of it.
    disconnect(&m_stack, nullptr, this, nullptr);
    if (m_document != nullptr)
        m_document->SetMarksItself(true);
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
    FollowStack();
}

void EditHistory::MarkSaved()
{
    m_stack.setClean();
    FollowStack();
}

void EditHistory::MarkUnsaved()
{
    m_stack.resetClean();
    FollowStack();
}

void EditHistory::FollowStack()
{
    // The one writer of the document's modified flag. A step dropped off a
    // full stack may have been the one saved: then no step is clean any
    // more, and the document stays modified.
    if (m_document != nullptr)
        m_document->SetModifiedFlag(!m_stack.isClean());
    emit changed();
}
