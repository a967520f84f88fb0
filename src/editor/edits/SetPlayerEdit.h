#pragma once

#include "model/PlayerSettings.h"

#include <QUndoCommand>

class CSlidewrightDoc;

// A change of the document's player attributes (size, colour, bitrate,
// URL): undo and redo each put one of them back.
class SetPlayerEdit : public QUndoCommand {
public:
    SetPlayerEdit(CSlidewrightDoc& document, PlayerSettings after, const QString& text);

    void redo() override;
    void undo() override;

private:
    CSlidewrightDoc& m_document;
    PlayerSettings m_before;
    PlayerSettings m_after;
};
