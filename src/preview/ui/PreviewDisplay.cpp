#include "preview/ui/PreviewDisplay.h"

#include <QPainter>

PreviewDisplay::PreviewDisplay(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(160, 120);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void PreviewDisplay::SetFrame(const QImage& frame, int ms)
{
    m_frame = frame;
    m_frameTime = ms;
    update();
}

QSize PreviewDisplay::sizeHint() const
{
    return m_frame.isNull() ? QSize(320, 240) : m_frame.size();
}

void PreviewDisplay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (m_frame.isNull())
        return;
    QSize size = m_frame.size();
    size.scale(this->size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_frame);
}

void PreviewDisplay::mouseDoubleClickEvent(QMouseEvent*)
{
    emit DoubleClicked();
}
