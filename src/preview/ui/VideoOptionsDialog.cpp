/*
 * Shows a form with one spin box for the frame rate; the caller passes the starting rate and reads
 * the chosen one back through FramesPerSecond.
 */
#include "preview/ui/VideoOptionsDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QVBoxLayout>

VideoOptionsDialog::VideoOptionsDialog(int framesPerSecond, QWidget* parent)
    : QDialog(parent), m_rate(new QSpinBox(this))
{
    setWindowTitle(tr("Video Options"));
    m_rate->setObjectName(QStringLiteral("FramesPerSecond"));
    // QSpinBox holds its value within this range, so a passed rate of 0 shows as 1 and 75 as 60.
    m_rate->setRange(kMinimumRate, kMaximumRate);
    m_rate->setValue(framesPerSecond);
    auto* form = new QFormLayout;
    form->addRow(tr("&Frames per second:"), m_rate);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

int VideoOptionsDialog::FramesPerSecond() const
{
    return m_rate->value();
}
