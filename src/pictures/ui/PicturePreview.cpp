#include "pictures/ui/PicturePreview.h"

#include <QFileInfo>
#include <QImageReader>

QImage LoadPreviewPicture(const QString& path, const std::function<QSize(const QSize&)>& fit, QSize* natural)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return QImage();
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (natural)
        *natural = size;
    if (fit && size.isValid()) {
        const QSize scaled = fit(size);
        if (scaled.isEmpty())
            return QImage();
        if (scaled != size)
            reader.setScaledSize(scaled);
    }
    // Qt's allocation limit keeps a damaged header from asking for gigabytes.
    return reader.read();
}
