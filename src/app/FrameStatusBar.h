#pragma once

#include <QStatusBar>

class QLabel;

// The status bar: the message pane (command prompts, "Ready"), the number
// of the current record ("Rec %d", or "End" on the end mark), its start
// time, the presentation's length ("Length 1:02.5": minutes, seconds and
// truncated tenths), and the caps-lock and num-lock indicators.
class CFrameStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit CFrameStatusBar(QWidget* parent = nullptr);
    ~CFrameStatusBar() override;

    // row: the current row, -1 for none (the panes keep what they show);
    // isEndMark: it is the end mark; startMs: the sum of the durations above it.
    void ShowCurrentRow(int row, bool isEndMark, int startMs);
    // totalMs: the sum of all the records' durations.
    void ShowLength(int totalMs);

    QString RecordText() const;
    QString StartTimeText() const;
    QString LengthText() const;
    QString CapsText() const;
    QString NumText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* AddPane(const QString& sizingText);
    void ShowLockKeys(quint32 nativeModifiers);

    QLabel* m_record;
    QLabel* m_startTime;
    QLabel* m_length;
    QLabel* m_caps;
    QLabel* m_num;
};
