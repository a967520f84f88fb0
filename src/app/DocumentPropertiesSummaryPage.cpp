/*
 * Shows a document's summary texts in edit fields and gives the edited texts back. The constructor
 * builds the rows, SetTexts fills them and Texts reads them out again. The page works on copies:
 * nothing reaches a document until a caller takes the result of Texts. Line ends are converted on
 * the way in and back on the way out.
 */
#include "app/DocumentPropertiesSummaryPage.h"

#include "base/ui/CoreText.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <limits>

namespace {

// The comments keep the line ends of the platform that stores them, CR LF;
// the edit shows plain line breaks.
QString ShownLines(const std::string& text)
{
    return FromCoreText(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// The reverse of ShownLines: "a\nb" is stored as "a\r\nb". It expects no CR in the text, or a CR
// LF would become CR CR LF; toPlainText gives plain line feeds.
std::string StoredLines(const QString& text)
{
    QString lines = text;
    return ToCoreText(lines.replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
}

QLabel* AddValue(QFormLayout& form, const QString& label, const QString& name, bool enabled)
{
    auto* value = new QLabel;
    value->setObjectName(name);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* caption = new QLabel(label);
    caption->setEnabled(enabled);
    caption->setBuddy(value); // shows the label's mnemonic as one
    form.addRow(caption, value);
    return value;
}

} // namespace

DocumentPropertiesSummaryPage::DocumentPropertiesSummaryPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("summaryPage"));
    // Must come before the first AddLine, which adds its row to the page's layout.
    auto* form = new QFormLayout(this);
    m_application = AddValue(*form, QStringLiteral("Application:"), QStringLiteral("application"), true);
    m_title = AddLine(QStringLiteral("&Title:"), QStringLiteral("title"));
    m_subject = AddLine(QStringLiteral("&Subject:"), QStringLiteral("subject"));
    m_author = AddLine(QStringLiteral("&Author:"), QStringLiteral("author"));
    m_description = new QPlainTextEdit;
    m_description->setObjectName(QStringLiteral("description"));
    // Tab moves on to the keywords instead of typing a tab character.
    m_description->setTabChangesFocus(true);
    // Four text lines and 12 pixels for the surroundings: a line spacing of 15 gives 72.
    m_description->setFixedHeight(m_description->fontMetrics().lineSpacing() * 4 + 12);
    auto* descriptionLabel = new QLabel(QStringLiteral("&Description:"));
    descriptionLabel->setBuddy(m_description);
    form->addRow(descriptionLabel, m_description);
    m_keywords = AddLine(QStringLiteral("&Keywords:"), QStringLiteral("keywords"));
    AddValue(*form, QStringLiteral("Tem&plate:"), QStringLiteral("template"), false);
}

QLineEdit* DocumentPropertiesSummaryPage::AddLine(const QString& label, const QString& name)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    // The default limit of QLineEdit is 32767 characters; a longer text would be cut when set, and
    // Texts would then return the cut one.
    edit->setMaxLength(std::numeric_limits<int>::max());
    auto* caption = new QLabel(label);
    caption->setBuddy(edit);
    static_cast<QFormLayout*>(layout())->addRow(caption, edit);
    return edit;
}

void DocumentPropertiesSummaryPage::SetTexts(const SummaryTexts& texts, const std::string& application)
{
    m_application->setText(FromCoreText(application));
    m_title->setText(FromCoreText(texts.title));
    m_subject->setText(FromCoreText(texts.subject));
    m_author->setText(FromCoreText(texts.author));
    m_description->setPlainText(ShownLines(texts.comments));
    m_keywords->setText(FromCoreText(texts.keywords));
}

SummaryTexts DocumentPropertiesSummaryPage::Texts() const
{
    // The values go by position, so their order must match that of SummaryTexts.
    return {ToCoreText(m_title->text()), ToCoreText(m_subject->text()), ToCoreText(m_author->text()),
            StoredLines(m_description->toPlainText()), ToCoreText(m_keywords->text())};
}
