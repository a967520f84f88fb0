#pragma once

#include <QObject>

class CCommandTable;
class CSlidewrightDoc;
class EditHistory;
class QWidget;

// Properties: the Document Properties sheet of the document's summary
// information. OK takes the Summary page's texts as one step of the history,
// so the document is modified (also when nothing was changed) and Undo
// gives the texts back; Cancel changes nothing.
class DocumentPropertiesCommand : public QObject {
    Q_OBJECT

public:
    DocumentPropertiesCommand(CSlidewrightDoc& document, EditHistory& history, QWidget* window);

    void Run();

private:
    CSlidewrightDoc& m_document;
    EditHistory& m_history;
    QWidget* m_window;
};

void ConnectDocumentPropertiesCommand(const CCommandTable& table, DocumentPropertiesCommand& command);
