#pragma once

#include <QColor>
#include <QList>
#include <QMessageBox>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QDialog;
class QWidget;

// Every message box, file dialog and colour dialog of the editor opens
// through these functions. Tests queue answers first: a queued answer is
// taken instead of showing the dialog, and the text the user would have
// read is kept, so the real commands run offscreen without anyone clicking.
// With SW_UNANSWERED_DIALOGS=fail in the environment (every GUI test has it),
// a message box or dialog without a queued answer ends the program at once.
namespace UiHooks {

// Message boxes. The answer is one of the buttons offered; labels give
// some of them texts of their own ("Recover" on Yes), and the answer is
// still the standard button.
using ButtonLabels = QList<QPair<QMessageBox::StandardButton, QString>>;
void QueueMessageAnswer(QMessageBox::StandardButton answer);
QMessageBox::StandardButton ShowMessage(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton,
                                        const ButtonLabels& labels = {});
// Every message text shown (or answered from the queue) since the last call.
QStringList TakeShownMessages();

// File dialogs: a queued path is the file chosen; an empty path is Cancel.
void QueueFileAnswer(const QString& path);
std::optional<QString> TakeFileAnswer();
// A dialog that lets several files be chosen takes a queued list (the files
// in the order chosen; an empty list is Cancel) before a single path.
void QueueFileListAnswer(const QStringList& paths);
std::optional<QStringList> TakeFileListAnswer();

// Colour dialogs: a queued colour is the one chosen; an invalid QColor is Cancel.
void QueueColorAnswer(const QColor& color);
std::optional<QColor> TakeColorAnswer();

// Dialogs of our own (record dialogs, settings, About): a queued filler is
// called with the dialog shown modal instead of running its event loop; it sets
// the widgets as a user would and ends with accept() or reject(). ExecDialog
// returns the dialog's result either way.
using DialogFiller = std::function<void(QDialog&)>;
void QueueDialogFiller(DialogFiller filler);
int ExecDialog(QDialog& dialog);

// True while any answer is still waiting; a test ends with none left over.
bool HasQueuedAnswers();
void ClearQueuedAnswers();

} // namespace UiHooks
