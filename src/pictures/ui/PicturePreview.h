#pragma once

#include <QImage>
#include <QString>

// The picture a record dialog previews: decoded with Qt's image readers
// (JPEG, GIF's first frame, PNG and whatever else they know), by content
// rather than by name. A null image for an empty path, a folder, a missing
// file or one no reader decodes.
QImage LoadPreviewPicture(const QString& path);
