#pragma once

#include "publish/PublishFeedback.h"

#include <QObject>
#include <QString>

// A run's feedback as signals, for a run on a worker thread: connected to a
// window's objects, each call arrives there queued, in the order made.
class QueuedFeedback : public QObject, public PublishFeedback {
    Q_OBJECT

public:
    explicit QueuedFeedback(QObject* parent = nullptr) : QObject(parent) {}

    void SetProgressText(const std::string& text) override;
    void BeginWaitCursor() override { emit waitCursor(true); }
    void EndWaitCursor() override { emit waitCursor(false); }
    void FocusField(RemoteField field) override { emit fieldConcerned(static_cast<int>(field)); }
    void ShowTransferProgress(const TransferProgress& progress) override;

signals:
    void progressText(const QString& text);
    void waitCursor(bool on);
    // A RemoteField: the run failed on what it holds.
    void fieldConcerned(int field);
    // Pictures whose send ended, of the pictures the run found to send,
    // and their bytes sent so far, of all to send.
    void picturesProgress(int done, int toSend, qulonglong bytesSent, qulonglong bytesToSend);
};
