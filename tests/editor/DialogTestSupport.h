#pragma once

#include "editor/EditHistory.h"

#include <QDialog>
#include <QString>
#include <QTemporaryDir>

#include <functional>

class QWidget;

// Picture files of every kind the record dialogs tell apart, in a folder of
// their own: the example JPEG, animated GIF and PNG, a single-frame GIF, a
// 1600 x 1200 PNG, a broken JPEG and a text file.
struct PictureFiles {
    PictureFiles();
    QTemporaryDir folder;
    QString jpeg;      // 320 x 240
    QString animation; // two frames
    QString gif;       // one frame
    QString png;       // 160 x 120
    QString bigPng;    // 1600 x 1200, red
    QString text;      // no picture
    QString broken;    // a JPEG by name and first bytes that no decoder reads
};

// Counts the editing operations that marked the document modified: the
// steps the history took (the history keeps the modified flag).
class ModifiedCounter {
public:
    int count = 0;
    void Watch(EditHistory& history)
    {
        m_steps = history.Count();
        QObject::connect(&history, &EditHistory::changed, [this, &history] {
            if (history.Count() > m_steps)
                ++count;
            m_steps = history.Count();
        });
    }

private:
    int m_steps = 0;
};

// How a queued filler ends the dialog after filling it.
enum class Close { Ok, Cancel, ByFiller };

void ClickOk(QDialog& dialog);
void ClickCancel(QDialog& dialog);
// fill returns false when the dialog is not the one expected.
void QueueCheckedFiller(std::function<bool(QDialog&)> fill, Close close);

// Queues a filler for the next dialog, which must be a Dialog: it fills the
// dialog through its widgets, then clicks OK or Cancel.
template <typename Dialog> void QueueFill(std::function<void(Dialog&)> fill, Close close = Close::Ok)
{
    QueueCheckedFiller(
        [fill](QDialog& dialog) {
            auto* typed = qobject_cast<Dialog*>(&dialog);
            if (typed != nullptr)
                fill(*typed);
            return typed != nullptr;
        },
        close);
}
