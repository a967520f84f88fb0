#pragma once

#include "app/SummaryTexts.h"

#include <QUndoCommand>

class CSlidewrightDoc;

// The Summary page's texts taken on OK, as one step of the history: redo
// writes the texts after, undo those before, into the document's summary
// information (whichever object it holds then).
class DocumentPropertiesChange : public QUndoCommand {
public:
    DocumentPropertiesChange(CSlidewrightDoc& document, SummaryTexts before, SummaryTexts after);

    void redo() override;
    void undo() override;

private:
    CSlidewrightDoc& m_document;
    SummaryTexts m_before;
    SummaryTexts m_after;
};
