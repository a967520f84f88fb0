/*
 * Shows one picture record and lets the user change its file and duration. Each new source text
 * goes to a worker, which finds the file's kind, its properties and a scaled image; the answer
 * then fills the dialog. OnSourceChanged clears what the last load left and starts the next, and
 * OnPreviewLoaded ends it and decides whether OK is enabled. Painting and DrawnRect read the
 * answer from m_preview, while m_sourceKind gates accept. ScalePreview is used both on the worker
 * and when painting, so the image has the size of the rectangle it is painted in.
 */
#include "editor/PictureRecordDialog.h"

#include "base/ui/CoreText.h"

#include "base/CancelFlag.h"
#include "base/EditorSettings.h"
#include "base/ui/JobRunner.h"
#include "base/ui/SpinEdit.h"
#include "model/RecordKind.h"
#include "pictures/GifFrames.h"
#include "pictures/PictureInfo.h"
#include "pictures/PictureType.h"
#include "pictures/ui/PictureFileDialog.h"
#include "preview/ui/PicturePreview.h"

#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <qdrawutil.h>

#include <memory>

namespace {

// The preview area is made larger by this on each side, 284 by 204 around the 280 by 200
// rectangle, so the frame of a picture that fills the rectangle is not clipped.
constexpr int kFrameGap = 2; // the frame runs this far outside what it surrounds

std::string LocalPath(const QString& path)
{
    return ToCoreText(path);
}

// A picture-shaped sign: a sun over two hills.
QPixmap MakePlaceholder()
{
    QPixmap pixmap(96, 72);
    pixmap.fill(QColor(0xE8, 0xE8, 0xE8));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xB0, 0xB0, 0xB0));
    painter.drawEllipse(QPoint(66, 22), 9, 9);
    painter.setBrush(QColor(0x90, 0x90, 0x90));
    painter.drawPolygon(QPolygon({QPoint(6, 64), QPoint(34, 30), QPoint(58, 64)}));
    painter.drawPolygon(QPolygon({QPoint(40, 64), QPoint(62, 40), QPoint(90, 64)}));
    return pixmap;
}

// On the worker: the type tests (a GIF is read whole to tell an animation),
// the properties and, for a picture file, the picture.
PictureRecordDialog::Preview LoadPreview(const QString& source, QSize area)
{
    PictureRecordDialog::Preview preview;
    preview.isFile = QFileInfo(source).isFile();
    preview.kind = preview.isFile ? PictureKindOf(LocalPath(source)) : 0;
    // Filled in ahead of the early return below, so the properties box gets its text even when the
    // source is no picture file.
    preview.info = FromCoreText(GetPictureInfo(LocalPath(source)));
    preview.info.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (preview.kind == 0)
        return preview;
    // The loader and the final scaling share this one rule, so both aim at the same size.
    const auto fit = [area](const QSize& size) { return ScalePreview(size, QRect(QPoint(0, 0), area)).size(); };
    QSize natural;
    const QImage image = LoadPreviewPicture(source, fit, &natural, &preview.problem);
    if (image.isNull())
        return preview;
    // A default QSize is invalid, so this catches a load that did not report the picture's own
    // size.
    if (!natural.isValid())
        natural = image.size();
    const QSize drawn = fit(natural);
    // Integer division can round a very thin picture to nothing: 1000 by 1 becomes 280 by 0. The
    // image then stays null and the placeholder remains.
    if (drawn.isEmpty())
        return preview;
    preview.natural = natural;
    preview.drawn =
        drawn == image.size() ? image : image.scaled(drawn, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return preview;
}

} // namespace

QString PictureFileFilter()
{
    return CPictureFileDialog::Filter();
}

QRect ScalePreview(const QSize& picture, const QRect& area)
{
    // Wide integers, because the products of two sides below can exceed an int for a large
    // picture.
    const long long w = picture.width();
    const long long h = picture.height();
    const long long W = area.width();
    const long long H = area.height();
    if (w <= 0 || h <= 0 || W <= 0 || H <= 0)
        return QRect();
    QSize size(static_cast<int>(w), static_cast<int>(h));
    // The side that overflows more decides; compared as exact ratios (h/H
    // against w/W), so the other side always fits too.
    if (w >= W || h >= H) {
        // In an area of 280 by 200, a picture of 800 by 400 compares 112000 with 160000, so the
        // width decides and it becomes 280 by 140. One of 300 by 600 compares 168000 with 60000,
        // so the height decides and it becomes 100 by 200.
        if (h * W > w * H)
            size = QSize(static_cast<int>(w * H / h), static_cast<int>(H));
        else
            size = QSize(static_cast<int>(W), static_cast<int>(h * W / w));
    }
    // Half of the unused space goes on each side: the 280 by 140 picture above starts 30 pixels
    // down.
    const QPoint corner(area.left() + (area.width() - size.width()) / 2,
                        area.top() + (area.height() - size.height()) / 2);
    return QRect(corner, size);
}

PictureRecordDialog::PictureRecordDialog(const QString& source, int duration, Profile& profile, QWidget* parent)
    : RecordDialog(tr("Edit Picture Record"), duration, parent), m_profile(profile), m_previewArea(new QWidget(this)),
      m_placeholder(new QLabel(m_previewArea)), m_source(source)
{
    // Made in the order the Tab key visits them.
    SpinEdit* durationBox = DurationBox();
    m_properties = new QPlainTextEdit(this);
    m_sourceBox = new QLineEdit(source, this);
    m_browse = new QPushButton(tr("&Browse"), this);
    m_previewArea->setObjectName("preview");
    m_previewArea->setFixedSize(kPreviewWidth + 2 * kFrameGap, kPreviewHeight + 2 * kFrameGap);
    // The area is a plain QWidget without a paint handler of its own; eventFilter draws it.
    m_previewArea->installEventFilter(this);
    m_placeholder->setObjectName("placeholder");
    m_placeholder->setPixmap(MakePlaceholder());
    // The label must have its final size before the next line uses its centre to place it.
    m_placeholder->adjustSize();
    m_placeholder->move(PreviewRect().center() - m_placeholder->rect().center());
    m_sourceBox->setObjectName("source");
    m_browse->setObjectName("browse");
    m_properties->setObjectName("properties");
    m_properties->setReadOnly(true);
    m_properties->setFixedWidth(220);

    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(KindPicture());
    typeRow->addStretch();
    auto* form = new QFormLayout;
    form->addRow(tr("&Duration:"), durationBox);
    form->addRow(tr("Type:"), typeRow);
    auto* side = new QVBoxLayout;
    side->addLayout(form);
    side->addWidget(new QLabel(tr("Properties:"), this));
    side->addWidget(m_properties, 1);
    auto* top = new QHBoxLayout;
    top->addWidget(m_previewArea, 0, Qt::AlignTop);
    top->addLayout(side);
    auto* sourceLabel = new QLabel(tr("&Source:"), this);
    sourceLabel->setBuddy(m_sourceBox);
    auto* sourceRow = new QHBoxLayout;
    sourceRow->addWidget(sourceLabel);
    sourceRow->addWidget(m_sourceBox, 1);
    sourceRow->addWidget(m_browse);
    auto* body = new QVBoxLayout;
    body->addLayout(top);
    body->addLayout(sourceRow);
    // Must come before OnSourceChanged runs, which uses OkButton(); that is nullptr until SetBody
    // has made the buttons.
    SetBody(body, durationBox);

    connect(m_sourceBox, &QLineEdit::textChanged, this, &PictureRecordDialog::OnSourceChanged);
    connect(m_browse, &QPushButton::clicked, this, &PictureRecordDialog::OnBrowse);
    // The source was set in the line edit's constructor, before the connection, so the first load
    // has to be started by hand.
    OnSourceChanged();
}

PictureRecordDialog::~PictureRecordDialog() = default;

bool PictureRecordDialog::IsLoading() const
{
    return m_loadingPreview;
}

QRect PictureRecordDialog::DrawnRect() const
{
    if (m_preview.drawn.isNull())
        return QRect();
    // Worked out again from the natural size, by the same rule and area that gave the size of
    // m_preview.drawn.
    return ScalePreview(m_preview.natural, QRect(0, 0, kPreviewWidth, kPreviewHeight));
}

bool PictureRecordDialog::IsPlaceholderShown() const
{
    // Asked relative to the dialog, so the answer also holds while the dialog itself is not on
    // screen.
    return m_placeholder->isVisibleTo(this);
}

QRect PictureRecordDialog::PreviewRect() const
{
    return QRect(kFrameGap, kFrameGap, kPreviewWidth, kPreviewHeight);
}

void PictureRecordDialog::OnSourceChanged()
{
    // Dropped at once, so that a repaint during the load does not show the previous source's
    // picture.
    m_preview = Preview();
    const QString source = m_sourceBox->text();
    // OK waits for the worker's answer on the new source.
    m_sourceKind = 0;
    OkButton()->setEnabled(false);
    m_placeholder->setVisible(true);
    m_previewArea->update();

    // Only the current source's preview counts.
    if (m_previewCancel)
        m_previewCancel->Request();
    // Each load has its own flag; reusing the old one would start the new job already cancelled.
    m_previewCancel = std::make_shared<CancelFlag>();
    m_loadingPreview = true;
    m_previewArea->setCursor(Qt::BusyCursor);
    const QSize area(kPreviewWidth, kPreviewHeight);
    JobOptions options;
    options.cancel = m_previewCancel;
    options.name = "Reading the picture";
    // The worker's lambda copies the source and the size and touches no member, so widgets are
    // used only in the second lambda, which handles the result.
    RunJob(
        this, [source, area](const CancelFlag&) { return LoadPreview(source, area); },
        [this](Preview preview) { OnPreviewLoaded(std::move(preview)); }, std::move(options));
}

void PictureRecordDialog::OnPreviewLoaded(Preview preview)
{
    m_preview = std::move(preview);
    m_loadingPreview = false;
    m_sourceKind = m_preview.kind;
    // A name that is no file leaves the type shown as it was.
    if (m_preview.isFile)
        ShowKind(m_sourceKind != 0 ? m_sourceKind : -1);
    // A picture file that cannot be shown keeps the placeholder, which says why.
    m_placeholder->setVisible(m_preview.drawn.isNull());
    const QString why =
        m_preview.problem.isEmpty() ? QString() : tr("The picture cannot be shown: %1").arg(m_preview.problem);
    m_placeholder->setToolTip(why);
    m_previewArea->setToolTip(why);
    // The kind alone decides: a picture file that cannot be previewed may still be confirmed.
    OkButton()->setEnabled(m_sourceKind != 0);
    m_properties->setPlainText(m_preview.info);
    m_previewArea->unsetCursor();
    m_previewArea->update();
}

void PictureRecordDialog::OnBrowse()
{
    CPictureFileDialog dialog(m_profile, true, QString(), m_sourceBox->text(), PictureFileFilter(), this);
    dialog.title = tr("Select Picture");
    dialog.LoadFolderSettings(FilePurpose::kInsertPicture);
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    // Saved only after a file was chosen; a cancelled dialog returns above.
    dialog.SaveFolderSettings(FilePurpose::kInsertPicture);
    const QString path = dialog.GetPathName();
    // QLineEdit emits no textChanged when the text stays the same, so choosing the same file
    // again, perhaps changed on disk, needs an explicit reload.
    if (path == m_sourceBox->text())
        OnSourceChanged();
    else
        m_sourceBox->setText(path);
}

bool PictureRecordDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_previewArea && event->type() == QEvent::Paint) {
        PaintPreview();
        // Ends the handling of the paint event here, so the widget's own handler does not run.
        return true;
    }
    return RecordDialog::eventFilter(watched, event);
}

void PictureRecordDialog::PaintPreview()
{
    QPainter painter(m_previewArea);
    // Without a picture the frame goes around the placeholder label, which is a child of the area
    // and draws itself.
    QRect frame = m_placeholder->geometry();
    if (!m_preview.drawn.isNull()) {
        // DrawnRect counts from the preview rectangle's corner, the painter from the area's, which
        // lies kFrameGap further out.
        frame = DrawnRect().translated(PreviewRect().topLeft());
        painter.drawImage(frame, m_preview.drawn);
    }
    qDrawShadeRect(&painter, frame.adjusted(-kFrameGap, -kFrameGap, kFrameGap, kFrameGap), palette(), true, 1);
}

// Checks the kind itself, since accept can be called without the button. The base class then
// checks the duration and calls ReadFields.
void PictureRecordDialog::accept()
{
    if (m_sourceKind == 0)
        return; // OK is disabled while the source names no picture file
    RecordDialog::accept();
}

void PictureRecordDialog::ReadFields()
{
    // Copied only on a successful OK, so after Cancel Source() still returns what the constructor
    // was given.
    m_source = m_sourceBox->text();
}
