/*
 * Prints the record list on one printer object that printing, preview and page setup share, so a
 * setting made in one dialog holds for the next. Pages come from PrintOn, which takes the view's
 * columns anew, prepares the list and prints the wanted range. The title travels separately:
 * RowsReset only marks the document as replaced, and the next OnDocumentChanged takes the title
 * and clears the mark.
 */
#include "app/PrintCommands.h"

#include "base/ui/CoreText.h"
#include "base/ui/MessageBoxPrompt.h"
#include "base/ui/UiHooks.h"
#include "editor/CommandTable.h"
#include "editor/SlidewrightView.h"
#include "model/SlidewrightDoc.h"

#include <QAction>
#include <QHeaderView>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>

PrintCommands::PrintCommands(CSlidewrightDoc& document, CSlidewrightView& view, QWidget* window)
    : m_document(document), m_view(view), m_window(window), m_printer(QPrinter::HighResolution)
{
    m_listPrinter.SetHeaderText(CListCtrlPrinter::ProgramHeaderText());
    TakeDocumentTitle();
    m_document.GetRows().AddObserver(this);
}

// The document must outlive this object, which stays registered with its rows until here.
PrintCommands::~PrintCommands()
{
    m_document.GetRows().RemoveObserver(this);
}

void PrintCommands::OnDocumentChanged()
{
    // A change that did not reset the rows leaves the flag false and the printed title as it was.
    if (m_documentReplaced)
        TakeDocumentTitle();
}

void PrintCommands::TakeDocumentTitle()
{
    m_documentReplaced = false;
    m_listPrinter.SetTitleText(FromCoreText(m_document.GetTitle()));
}

void PrintCommands::SetUpList()
{
    const QHeaderView& header = *m_view.horizontalHeader();
    std::vector<CListCtrlPrinter::Column> columns;
    // Goes by position on the screen and maps each to its section. If section 2 was dragged to the
    // front, visual 0 gives 2 and it becomes the first printed column; hidden sections are left
    // out.
    for (int visual = 0; visual < header.count(); ++visual) {
        const int section = header.logicalIndex(visual);
        if (!header.isSectionHidden(section))
            columns.push_back({section, header.sectionSize(section)});
    }
    // The widths are in screen pixels, so the view's average character width goes with them in the
    // same unit.
    m_listPrinter.SetList(m_view.model(), std::move(columns), m_view.fontMetrics().averageCharWidth());
}

bool PrintCommands::PrintOn(QPrinter& printer, int first, int last)
{
    // Done for every call, because the columns can have been moved or resized since the last one.
    SetUpList();
    m_listPrinter.Prepare();
    return m_listPrinter.Print(printer, first, last);
}

void PrintCommands::Print()
{
    SetUpList();
    m_listPrinter.Prepare();
    // The dialog needs the page count for its limits, so the list is laid out now for the printer
    // as it stands. PrintOn prepares it again afterwards, as the dialog can change the printer or
    // the paper.
    m_listPrinter.Begin(m_printer);
    QPrintDialog dialog(&m_printer, m_window);
    dialog.setMinMax(1, m_listPrinter.GetLayout().pageCount);
    if (UiHooks::ExecDialog(dialog) != QDialog::Accepted)
        return;
    // Any choice other than a page range prints everything, as first 1 and last 0; pages 2 to 4
    // are passed as 2 and 4.
    const bool range = m_printer.printRange() == QPrinter::PageRange;
    if (!PrintOn(m_printer, range ? m_printer.fromPage() : 1, range ? m_printer.toPage() : 0))
        CMessageBoxPrompt(m_window).Show(QMessageBox::Critical, QStringLiteral("The document could not be printed."),
                                         QMessageBox::Ok);
}

void PrintCommands::PrintPreview()
{
    QPrintPreviewDialog dialog(&m_printer, m_window);
    // The dialog asks for its pages whenever it must draw them anew, such as after a change of
    // orientation, so this can run several times for one preview.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* printer) { PrintOn(*printer); });
    UiHooks::ExecDialog(dialog);
}

void PrintCommands::PrintSetup()
{
    QPageSetupDialog dialog(&m_printer, m_window);
    UiHooks::ExecDialog(dialog);
}

bool PrintCommands::PrintDirectly()
{
    // An output file is enough without a printer's name, as when printing to PDF. With neither,
    // the user gets this message and not the general one below.
    if (m_printer.printerName().isEmpty() && m_printer.outputFileName().isEmpty()) {
        CMessageBoxPrompt(m_window).Show(QMessageBox::Critical, QStringLiteral("No printer is installed."),
                                         QMessageBox::Ok);
        return false;
    }
    if (PrintOn(m_printer))
        return true;
    CMessageBoxPrompt(m_window).Show(QMessageBox::Critical, QStringLiteral("The document could not be printed."),
                                     QMessageBox::Ok);
    return false;
}

void ConnectPrintCommands(const CCommandTable& table, PrintCommands& commands)
{
    QObject::connect(table.Action(Command::FilePrint), &QAction::triggered, &commands, &PrintCommands::Print);
    QObject::connect(table.Action(Command::FilePrintPreview), &QAction::triggered, &commands,
                     &PrintCommands::PrintPreview);
    QObject::connect(table.Action(Command::FilePrintSetup), &QAction::triggered, &commands, &PrintCommands::PrintSetup);
}
