/*
 * Builds the whole dialog in its constructor: the icon beside a column of text lines, and an OK
 * button below that closes it as accepted. It keeps no members, as the parent dialog owns the
 * widgets and deletes them.
 */
#include "app/AboutDialog.h"

#include "base/Version.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CAboutDialog::CAboutDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About Slidewright"));

    auto* picture = new QLabel(this);
    picture->setPixmap(QIcon(QStringLiteral(":/app/slidewright.svg")).pixmap(64, 64));
    picture->setAlignment(Qt::AlignTop);

    // Made without a parent; addLayout below hands it to the row, and the row to the dialog's own
    // layout.
    auto* texts = new QVBoxLayout;
    texts->addWidget(new QLabel(QStringLiteral("Slidewright, ver. %1.%2").arg(kVersionMajor).arg(kVersionMinor), this));
    texts->addWidget(
        new QLabel(QStringLiteral("Copyright \u00a9 Oxbeam Software and the Slidewright developers."), this));
    texts->addWidget(
        new QLabel(QStringLiteral("This software is based in part on the work of the Independent JPEG Group."), this));

    auto* top = new QHBoxLayout;
    top->addWidget(picture);
    top->addLayout(texts, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    // Holds the dialog at its size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
