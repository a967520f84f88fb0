#include "pictures/ui/PicturePreview.h"

#include <QFileInfo>
#include <QImageReader>

QImage LoadPreviewPicture(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return QImage();
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    // Qt's allocation limit keeps a damaged header from asking for gigabytes.
    return reader.read();
}
