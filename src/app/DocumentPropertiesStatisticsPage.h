#pragma once

#include <QWidget>

class CSlidewrightDoc;

// The "Statistics" page, values only: last saved by, revision, total editing
// time (with the running time), the last printed, created and last saved
// dates, the records and the pictures. Effects and security level stay empty.
class DocumentPropertiesStatisticsPage : public QWidget {
    Q_OBJECT

public:
    explicit DocumentPropertiesStatisticsPage(const CSlidewrightDoc& document, QWidget* parent = nullptr);
};
