#include "pictures/ui/PicturePreview.h"

#include "preview/ScaledPicture.h"

#include <QFileInfo>
#include <QImageReader>

QImage LoadPreviewPicture(const QString& path, const std::function<QSize(const QSize&)>& fit, QSize* natural,
                          QString* problem)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return QImage();
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (natural)
        *natural = size;
    QSize wanted;
    if (fit && size.isValid()) {
        wanted = fit(size);
        if (wanted.isEmpty())
            return QImage();
    }
    // Qt's allocation limit keeps a damaged header from asking for gigabytes;
    // decoding at the drawn size keeps a big picture under it.
    return ReadScaledPicture(reader, wanted, problem);
}
