#pragma once

#include <QDialog>

class CSlidewrightDoc;
class DocumentPropertiesSummaryPage;

// "Document Properties": the Summary page and the Statistics page of a
// document, with OK and Cancel.
class DocumentPropertiesSheet : public QDialog {
    Q_OBJECT

public:
    explicit DocumentPropertiesSheet(const CSlidewrightDoc& document, QWidget* parent = nullptr);

    DocumentPropertiesSummaryPage& SummaryPage() { return *m_summary; }

private:
    DocumentPropertiesSummaryPage* m_summary;
};
