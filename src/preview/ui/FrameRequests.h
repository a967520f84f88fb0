#pragma once

#include <QImage>
#include <QObject>
#include <QString>

#include <memory>

class FrameWorker;
class PreviewClip;
class QThread;

// Frames of a clip drawn on a thread of their own, one at a time: while a
// frame is being drawn only the newest request waits, and frames of a clip
// that was replaced meanwhile are dropped. The preview window and the
// preview pane draw through it.
class FrameRequests : public QObject {
    Q_OBJECT

public:
    explicit FrameRequests(QObject* parent = nullptr);
    ~FrameRequests() override;

    // The clip later requests draw from.
    void SetClip(std::shared_ptr<const PreviewClip> clip);
    // No clip: requests draw nothing until the next SetClip.
    void Forget();
    bool HasClip() const { return m_generation > 0; }
    void Request(int ms);

signals:
    // A frame of the present clip (see FrameWorker::Rendered).
    void Rendered(const QImage& frame, int ms, const QString& link, const QString& problems);

private:
    void OnRendered(const QImage& frame, int ms, const QString& link, const QString& problems, int generation);

    QThread* m_thread = nullptr;
    FrameWorker* m_worker = nullptr;
    int m_generation = 0; // 0 while there is no clip
    bool m_busy = false;  // a frame is being drawn
    int m_pending = -1;   // the instant wanted next, -1 for none
};
