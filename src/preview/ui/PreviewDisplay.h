#pragma once

#include <QImage>
#include <QWidget>

// Shows the player's display, scaled to fit and centred on black.
class PreviewDisplay : public QWidget {
    Q_OBJECT
public:
    explicit PreviewDisplay(QWidget* parent = nullptr);

    // link is the page the display leads to at ms ("" for none): shown as
    // the tooltip, opened by a click when it is a web address.
    void SetFrame(const QImage& frame, int ms, const QString& link = QString());
    const QImage& GetFrame() const { return m_frame; }
    // The instant the frame shows; -1 before the first.
    int GetFrameTime() const { return m_frameTime; }

    QSize sizeHint() const override;

signals:
    void DoubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage m_frame;
    int m_frameTime = -1;
    QString m_link;
};
