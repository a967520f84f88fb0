/*
 * Shows a document's statistics as read-only rows of caption and value. The constructor reads them
 * once into a table and then turns each entry into a form row, so a page already open does not
 * follow later changes of the document.
 */
#include "app/DocumentPropertiesStatisticsPage.h"

#include "base/ui/CoreText.h"
#include "model/SlidewrightDoc.h"
#include "model/SummaryInfo.h"

#include <QFormLayout>
#include <QLabel>

namespace {

// One row of the form; label is the caption, while name becomes the object name by which the value
// label can be found.
struct Statistic {
    const char* label;
    const char* name;
    std::string value;
    bool enabled;
};

} // namespace

DocumentPropertiesStatisticsPage::DocumentPropertiesStatisticsPage(const CSlidewrightDoc& document, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("statisticsPage"));
    const CSummaryInfo& summary = *document.GetSummaryInfo();
    const Statistic statistics[] = {
        {"Last Saved By:", "lastSavedBy", summary.GetLastSavedBy(), true},
        {"Revision number:", "revision", summary.GetRevision(), true},
        {"Total Editing Time:", "editingTime", summary.GetEditingMinutesText(), true},
        {"Last Printed:", "lastPrinted", summary.GetLastPrintedDateText(), true},
        {"Created:", "created", summary.GetCreationDateText(), true},
        {"Last Saved:", "lastSaved", summary.GetLastSavedDateText(), true},
        {"# Records:", "records", std::to_string(document.GetRows().GetRecordCount()), true},
        {"# Pictures:", "pictures", summary.GetPictureCountText(), true},
        {"# Effects:", "effects", std::string(), false},
        {"Security Level:", "securityLevel", std::string(), false},
    };
    auto* form = new QFormLayout(this);
    for (const Statistic& statistic : statistics) {
        auto* caption = new QLabel(QString::fromLatin1(statistic.label));
        // Only the caption is greyed for a row that is not enabled; its value label stays enabled
        // but has an empty text.
        caption->setEnabled(statistic.enabled);
        auto* value = new QLabel(FromCoreText(statistic.value));
        value->setObjectName(QString::fromLatin1(statistic.name));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Adding the row to the page's layout gives both labels the page as parent, which deletes
        // them.
        form->addRow(caption, value);
    }
}
