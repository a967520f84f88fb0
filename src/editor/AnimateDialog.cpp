/*
 * Lays out the dialog for an animation's duration: the kind's picture stands top-aligned beside
 * the duration field, both supplied by RecordDialog, which receives the finished layout through
 * SetBody.
 */
#include "editor/AnimateDialog.h"

#include "base/ui/SpinEdit.h"
#include "model/RecordKind.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>

AnimateDialog::AnimateDialog(int duration, QWidget* parent) : RecordDialog(tr("Edit Animate Effect"), duration, parent)
{
    ShowKind(RecordKind::Animate);
    auto* form = new QFormLayout;
    form->addRow(tr("&Duration:"), DurationBox());
    auto* body = new QHBoxLayout;
    body->addWidget(KindPicture(), 0, Qt::AlignTop);
    body->addLayout(form);
    SetBody(body, DurationBox());
}
