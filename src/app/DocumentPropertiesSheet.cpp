/*
 * Assembles the two pages, the buttons and the layout in the constructor, filling the Summary page
 * from the document. It writes nothing back: the caller reads the edited texts from that page
 * after OK.
 */
#include "app/DocumentPropertiesSheet.h"

#include "app/DocumentPropertiesStatisticsPage.h"
#include "app/DocumentPropertiesSummaryPage.h"
#include "model/SlidewrightDoc.h"
#include "model/SummaryInfo.h"

#include <QDialogButtonBox>
#include <QTabWidget>
#include <QVBoxLayout>

DocumentPropertiesSheet::DocumentPropertiesSheet(const CSlidewrightDoc& document, QWidget* parent)
    : QDialog(parent), m_summary(new DocumentPropertiesSummaryPage)
{
    setWindowTitle(QStringLiteral("Document Properties"));
    // The document must have summary information; the caller checks this before building the
    // sheet.
    const CSummaryInfo& summary = *document.GetSummaryInfo();
    m_summary->SetTexts(ReadSummaryTexts(summary), summary.GetAppName());
    auto* pages = new QTabWidget;
    pages->setObjectName(QStringLiteral("pages"));
    // The tab widget takes ownership of the page, so the member pointer stays valid as long as the
    // sheet's widgets do.
    pages->addTab(m_summary, QStringLiteral("Summary"));
    pages->addTab(new DocumentPropertiesStatisticsPage(document), QStringLiteral("Statistics"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addWidget(buttons);
    // Comes last because the height is taken from the finished layout; only the width is fixed
    // here.
    resize(420, sizeHint().height());
}
