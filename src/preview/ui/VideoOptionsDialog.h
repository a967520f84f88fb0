#pragma once

#include <QDialog>
#include <QSize>

class QSpinBox;

// Export Video's options: how many frames a second the video shows, and
// its frame size (the display's own shape at first, within 1920 x 1080).
class VideoOptionsDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int kMinimumRate = 1;
    static constexpr int kMaximumRate = 60;
    static constexpr int kMinimumSide = 2;

    VideoOptionsDialog(int framesPerSecond, QSize frameSize, QWidget* parent);

    int FramesPerSecond() const;
    QSize FrameSize() const;

private:
    QSpinBox* m_rate;
    QSpinBox* m_width;
    QSpinBox* m_height;
};
