#include "preview/ui/PicturePreview.h"

#include "base/ui/CoreText.h"
#include "pictures/PictureOrientation.h"
#include "preview/UprightPicture.h"

#include <QFileInfo>
#include <QImageReader>

QImage LoadPreviewPicture(const QString& path, const std::function<QSize(const QSize&)>& fit, QSize* natural,
                          QString* problem)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return QImage();
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    // A photo is previewed upright, and its size is the upright one.
    reader.setAutoTransform(false);
    const int orientation = GetPictureOrientation(ToCoreText(path));
    const QSize size = UprightSize(reader.size(), orientation);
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
    return ReadUprightPicture(reader, orientation, wanted, problem);
}
