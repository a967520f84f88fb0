/*
 * Paints the last frame given to it, scaled and centred, with any problems written over it.
 * SetFrame stores the frame and schedules a repaint; paintEvent and the mouse release handler work
 * from what it stored. The same web link test chooses the cursor and lets a click through, so the
 * hand shows only when a click would open something.
 */
#include "preview/ui/PreviewDisplay.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStringList>
#include <QUrl>

PreviewDisplay::PreviewDisplay(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(160, 120);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

namespace {

// Only web pages open from a script's link: never a local file or a program.
bool IsWebLink(const QUrl& url)
{
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

} // namespace

void PreviewDisplay::SetFrame(const QImage& frame, int ms, const QString& link, const QString& problems)
{
    m_frame = frame;
    m_frameTime = ms;
    // Frames arrive many times a second in play, so the tooltip and cursor are touched only on a
    // change.
    if (link != m_link || problems != m_problems) {
        m_link = link;
        m_problems = problems;
        QStringList tip;
        if (!link.isEmpty())
            tip << link;
        if (!problems.isEmpty())
            tip << problems;
        setToolTip(tip.join(QLatin1Char('\n')));
        setCursor(IsWebLink(QUrl(link)) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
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
    // A 320 by 240 frame in an 800 by 400 widget becomes 533 by 400 and starts at x 133.
    size.scale(this->size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_frame);
    if (!m_problems.isEmpty())
        PaintProblems(painter, target);
}

// White on a dark band along the bottom of the display.
void PreviewDisplay::PaintProblems(QPainter& painter, const QRect& target) const
{
    const QRect text = target.adjusted(6, 0, -6, -4);
    // Measured with the flags it is drawn with, so the band fits the wrapped text.
    const QRect needed = painter.fontMetrics().boundingRect(text, Qt::AlignBottom | Qt::TextWordWrap, m_problems);
    // The 5 is the 4 pixels above the text plus 1, as bottom() is the last row inside.
    painter.fillRect(QRect(target.left(), needed.top() - 4, target.width(), target.bottom() - needed.top() + 5),
                     QColor(0, 0, 0, 170));
    painter.setPen(Qt::white);
    painter.drawText(text, Qt::AlignBottom | Qt::TextWordWrap, m_problems);
}

void PreviewDisplay::mouseReleaseEvent(QMouseEvent* event)
{
    const QUrl url(m_link);
    if (event->button() == Qt::LeftButton && IsWebLink(url))
        m_launcher->OpenLink(url.toString(QUrl::FullyEncoded).toStdString()); // an encoded URL is ASCII
}

void PreviewDisplay::mouseDoubleClickEvent(QMouseEvent*)
{
    emit DoubleClicked();
}
