#pragma once

#include <QObject>
#include <QUndoStack>

class CSlidewrightDoc;
class Profile;
class QUndoCommand;

// The document's undo stack: every user edit is one edit on it (one of
// src/editor/edits). The history is the one writer of the document's
// modified flag, which follows the stack: back at the step last saved, the
// document is unmodified again; a change outside the steps is MarkUnsaved.
// While the history lives, the document does not mark itself. It keeps at
// most "Editor"/"UndoLimit" steps (default 1000); beyond that the oldest
// goes.
class EditHistory : public QObject {
    Q_OBJECT

public:
    // The document whose modified flag follows the stack; none for a list
    // edited without one.
    explicit EditHistory(const Profile& profile, CSlidewrightDoc* document = nullptr, QObject* parent = nullptr);
    ~EditHistory() override;

    // Runs the edit (its redo) and keeps it as the newest step.
    void Push(QUndoCommand* edit);
    void Undo();
    void Redo();
    bool CanUndo() const { return m_stack.canUndo(); }
    bool CanRedo() const { return m_stack.canRedo(); }
    // The texts of the steps Undo and Redo would take ("Insert Fade In").
    QString UndoText() const { return m_stack.undoText(); }
    QString RedoText() const { return m_stack.redoText(); }
    int Count() const { return m_stack.count(); }
    int Limit() const { return m_stack.undoLimit(); }

    // A new or opened document starts without steps.
    void Clear();
    // The document was saved: this step is the unmodified state.
    void MarkSaved();
    // The document changed outside the steps (publishing stored a new
    // script path): no step is the unmodified state until the next save.
    void MarkUnsaved();

signals:
    // A step was taken, undone, redone or dropped, or the stack was cleared.
    void changed();
    // A new or opened document: work begun for the one before is void.
    void cleared();

private:
    void FollowStack();

    CSlidewrightDoc* m_document;
    QUndoStack m_stack;
};
