#pragma once

#include "model/SummaryTexts.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

// The "Summary" page: the application's name, and title, subject, author,
// description (the comments, several lines) and keywords to edit. The
// template is always empty.
class DocumentPropertiesSummaryPage : public QWidget {
    Q_OBJECT

public:
    explicit DocumentPropertiesSummaryPage(QWidget* parent = nullptr);

    void SetTexts(const SummaryTexts& texts, const std::string& application);
    SummaryTexts Texts() const;

private:
    QLineEdit* AddLine(const QString& label, const QString& name);

    QLabel* m_application;
    QLineEdit* m_title;
    QLineEdit* m_subject;
    QLineEdit* m_author;
    QPlainTextEdit* m_description;
    QLineEdit* m_keywords;
};
