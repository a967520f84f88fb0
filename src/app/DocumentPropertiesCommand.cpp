#include "app/DocumentPropertiesCommand.h"

#include "app/DocumentPropertiesSheet.h"
#include "app/DocumentPropertiesSummaryPage.h"
#include "base/ui/CoreText.h"
#include "base/ui/MessageBoxPrompt.h"
#include "base/ui/UiHooks.h"
#include "editor/CommandTable.h"
#include "editor/EditHistory.h"
#include "editor/edits/SetDocumentPropertiesEdit.h"
#include "model/DocumentCopy.h"
#include "model/SlidewrightDoc.h"
#include "model/SummaryInfo.h"
#include "model/SummaryTexts.h"

#include <QAction>

DocumentPropertiesCommand::DocumentPropertiesCommand(CSlidewrightDoc& document, EditHistory& history, QWidget* window)
    : m_document(document), m_history(history), m_window(window)
{
}

void DocumentPropertiesCommand::Run()
{
    CSummaryInfo* summary = m_document.GetSummaryInfo();
    if (!summary)
        return;
    // The statistics count what the list holds now, each time: after Undo
    // back to the saved state the document is unmodified, but the count
    // taken before the Undo is no longer true.
    summary->SetPictureCount(static_cast<std::uint32_t>(m_document.GetPictureCount()));
    DocumentPropertiesSheet sheet(m_document, m_window);
    if (UiHooks::ExecDialog(sheet) != QDialog::Accepted)
        return;
    const SummaryTexts texts = sheet.SummaryPage().Texts();
    // The texts go in only when the document still saves into a file the
    // reader opens.
    DocumentCopy probe = TakeDocumentCopy(m_document);
    WriteSummaryTexts(*probe.summary, texts);
    if (Result fits = CheckDocumentCopyFits(probe); !fits) {
        CMessageBoxPrompt(m_window).Show(
            QMessageBox::Warning, tr("The properties were not changed: %1.").arg(FromCoreText(fits.GetMessage())),
            QMessageBox::Ok);
        return;
    }
    m_history.Push(new SetDocumentPropertiesEdit(m_document, ReadSummaryTexts(*summary), texts, tr("Properties")));
}

void ConnectDocumentPropertiesCommand(const CCommandTable& table, DocumentPropertiesCommand& command)
{
    QObject::connect(table.Action(Command::FileProperties), &QAction::triggered, &command,
                     &DocumentPropertiesCommand::Run);
}
