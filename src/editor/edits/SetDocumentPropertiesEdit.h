#pragma once

#include "model/SummaryTexts.h"

#include <QUndoCommand>

class CSlidewrightDoc;

// The Summary page's texts taken on OK, as one step of the history: redo
// writes the texts after, undo those before, into the document's summary
// information (whichever object it holds then).
class SetDocumentPropertiesEdit : public QUndoCommand {
public:
    SetDocumentPropertiesEdit(CSlidewrightDoc& document, SummaryTexts before, SummaryTexts after, const QString& text);

    void redo() override;
    void undo() override;

private:
    CSlidewrightDoc& m_document;
    SummaryTexts m_before;
    SummaryTexts m_after;
};
