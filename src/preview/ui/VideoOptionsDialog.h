#pragma once

#include <QDialog>

class QSpinBox;

// Export Video's one option: how many frames a second the video shows.
class VideoOptionsDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int kMinimumRate = 1;
    static constexpr int kMaximumRate = 60;

    VideoOptionsDialog(int framesPerSecond, QWidget* parent);

    int FramesPerSecond() const;

private:
    QSpinBox* m_rate;
};
