/*
 * Writes one of two caller-supplied sets of texts into the summary object, which is asked of the
 * document anew on each call. When the document returns none, the step leaves everything as it is.
 */
#include "editor/edits/SetDocumentPropertiesEdit.h"

#include "model/SlidewrightDoc.h"
#include "model/SummaryInfo.h"

SetDocumentPropertiesEdit::SetDocumentPropertiesEdit(CSlidewrightDoc& document, SummaryTexts before, SummaryTexts after,
                                                     const QString& text)
    : QUndoCommand(text), m_document(document), m_before(std::move(before)), m_after(std::move(after))
{
}

void SetDocumentPropertiesEdit::redo()
{
    if (CSummaryInfo* summary = m_document.GetSummaryInfo())
        WriteSummaryTexts(*summary, m_after);
}

void SetDocumentPropertiesEdit::undo()
{
    if (CSummaryInfo* summary = m_document.GetSummaryInfo())
        WriteSummaryTexts(*summary, m_before);
}
