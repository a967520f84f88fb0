#pragma once

#include "base/ui/DesktopLauncher.h"

#include <QImage>
#include <QWidget>

class QPainter;

// Shows the player's display, scaled to fit and centred on black.
class PreviewDisplay : public QWidget {
    Q_OBJECT
public:
    explicit PreviewDisplay(QWidget* parent = nullptr);

    // link is the page the display leads to at ms ("" for none): shown as
    // the tooltip, opened by a click when it is a web address. problems says
    // why pictures of the frame show as placeholders, one a line: written
    // over the bottom of the display and added to the tooltip.
    void SetFrame(const QImage& frame, int ms, const QString& link = QString(), const QString& problems = QString());
    // Clicked links open through launcher (the desktop's until set); it
    // outlives the display.
    void SetLauncher(FileLauncher& launcher) { m_launcher = &launcher; }
    const QString& GetProblems() const { return m_problems; }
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
    void PaintProblems(QPainter& painter, const QRect& target) const;

    QImage m_frame;
    int m_frameTime = -1;
    QString m_link;
    QString m_problems;
    CDesktopLauncher m_desktop;
    FileLauncher* m_launcher = &m_desktop;
};
