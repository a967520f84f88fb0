/*
 * Holds two full sets of summary texts and writes one or the other on redo and undo. The summary
 * object is fetched on each call instead of being kept, and without one the step does nothing.
 */
#include "app/DocumentPropertiesChange.h"

#include "model/SlidewrightDoc.h"
#include "model/SummaryInfo.h"

DocumentPropertiesChange::DocumentPropertiesChange(CSlidewrightDoc& document, SummaryTexts before, SummaryTexts after)
    : QUndoCommand(QStringLiteral("Properties")), m_document(document), m_before(std::move(before)),
      m_after(std::move(after))
{
}

void DocumentPropertiesChange::redo()
{
    if (CSummaryInfo* summary = m_document.GetSummaryInfo())
        WriteSummaryTexts(*summary, m_after);
}

void DocumentPropertiesChange::undo()
{
    if (CSummaryInfo* summary = m_document.GetSummaryInfo())
        WriteSummaryTexts(*summary, m_before);
}
