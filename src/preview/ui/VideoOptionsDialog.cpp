/*
 * Builds a form of three spin boxes whose ranges do the checking: starting values outside the
 * limits are pulled in, and so is what the user types. OK and Cancel only set the dialog's result,
 * and the accessors read the boxes after either, so the caller has to look at the result first.
 */
#include "preview/ui/VideoOptionsDialog.h"

#include "preview/VideoFrames.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

VideoOptionsDialog::VideoOptionsDialog(int framesPerSecond, QSize frameSize, QWidget* parent)
    : QDialog(parent), m_rate(new QSpinBox(this)), m_width(new QSpinBox(this)), m_height(new QSpinBox(this))
{
    setWindowTitle(tr("Video Options"));
    m_rate->setObjectName(QStringLiteral("FramesPerSecond"));
    m_rate->setRange(kMinimumRate, kMaximumRate);
    m_rate->setValue(framesPerSecond);
    const std::pair<QSpinBox*, int> sides[] = {{m_width, frameSize.width()}, {m_height, frameSize.height()}};
    for (const auto& [box, value] : sides) {
        // The range goes first, because a new spin box allows 0 to 99 and would cut a width of
        // 1920 to 99.
        box->setRange(kMinimumSide, VideoFrames::kMaxSide);
        box->setValue(value);
    }
    m_width->setObjectName(QStringLiteral("VideoWidth"));
    m_height->setObjectName(QStringLiteral("VideoHeight"));
    auto* size = new QHBoxLayout;
    size->addWidget(m_width);
    size->addWidget(new QLabel(tr("x"), this));
    size->addWidget(m_height);
    auto* form = new QFormLayout;
    form->addRow(tr("&Frames per second:"), m_rate);
    form->addRow(tr("Frame &size:"), size);
    // The row's field is a layout, not a widget, so the form gives its label no buddy, and the
    // label's shortcut would lead nowhere.
    if (auto* label = qobject_cast<QLabel*>(form->labelForField(size)))
        label->setBuddy(m_width);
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

QSize VideoOptionsDialog::FrameSize() const
{
    return QSize(m_width->value(), m_height->value());
}
