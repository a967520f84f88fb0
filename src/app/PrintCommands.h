#pragma once

#include "list/ListCtrlPrinter.h"
#include "model/RecordRowsObserver.h"

#include <QObject>
#include <QPrinter>

class CCommandTable;
class CSlidewrightDoc;
class CSlidewrightView;
class QWidget;

// Print, Print Preview and Print Setup of the record list, on the one
// printer the window keeps between them. The pages show the title the
// document had when it was made or opened (a later Save As keeps it), taken
// when the window shows another document.
class PrintCommands : public QObject, private RecordRowsObserver {
    Q_OBJECT

public:
    PrintCommands(CSlidewrightDoc& document, CSlidewrightView& view, QWidget* window);
    ~PrintCommands() override;

    // The print dialog, then the pages it asks for.
    void Print();
    void PrintPreview();
    void PrintSetup();
    // Prints every page on the printer as it is set up, without asking;
    // false (and a message shown) when nothing could be printed.
    bool PrintDirectly();
    // Every page, or pages first to last, on printer.
    bool PrintOn(QPrinter& printer, int first = 1, int last = 0);

    // The window shows another document (new or opened): its title is the
    // one printed from now on. Called for every document change; only one
    // that replaced the rows takes the title.
    void OnDocumentChanged();
    // Takes the document's title now.
    void TakeDocumentTitle();

    QPrinter& Printer() { return m_printer; }
    const CListCtrlPrinter& ListPrinter() const { return m_listPrinter; }

private:
    void RowsReset() override { m_documentReplaced = true; }
    // The list as the screen shows it now: columns in their order and widths.
    void SetUpList();

    CSlidewrightDoc& m_document;
    CSlidewrightView& m_view;
    QWidget* m_window;
    QPrinter m_printer;
    CListCtrlPrinter m_listPrinter;
    bool m_documentReplaced = false;
};

void ConnectPrintCommands(const CCommandTable& table, PrintCommands& commands);
