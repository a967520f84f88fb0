#pragma once

#include <QImage>
#include <QString>

#include <functional>

// The picture a record dialog previews: decoded with Qt's image readers
// (JPEG, GIF's first frame, PNG and whatever else they know), by content
// rather than by name, a photo turned upright by its Exif orientation. A
// null image for an empty path, a folder, a missing
// file or one no reader decodes.
// fit, when given, takes the picture's size and gives the size to decode it
// at (the reader scales while decoding, so a huge picture never lands in
// memory whole); natural receives the picture's own size, and problem why a
// picture file gave no image.
QImage LoadPreviewPicture(const QString& path, const std::function<QSize(const QSize&)>& fit = {},
                          QSize* natural = nullptr, QString* problem = nullptr);
