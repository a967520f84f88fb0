#pragma once

#include <QImage>
#include <QWidget>

// Shows the player's display, scaled to fit and centred on black.
class PreviewDisplay : public QWidget {
    Q_OBJECT
public:
    explicit PreviewDisplay(QWidget* parent = nullptr);

    void SetFrame(const QImage& frame, int ms);
    const QImage& GetFrame() const { return m_frame; }
    // The instant the frame shows; -1 before the first.
    int GetFrameTime() const { return m_frameTime; }

    QSize sizeHint() const override;

signals:
    void DoubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QImage m_frame;
    int m_frameTime = -1;
};
