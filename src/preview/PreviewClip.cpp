/*
 * Turns a script or a document into a timeline and a table of picture paths. Both inputs become
 * script bytes for OpenText, which replaces the timeline and looks up the pictures only once the
 * reader reports no problem, so a failed open leaves the clip as it was. A picture that cannot be
 * found costs a warning, not the open; CheckPictureFiles separately probes those that were found.
 */
#include "preview/PreviewClip.h"

#include "base/ui/CoreText.h"

#include "base/WholeFile.h"
#include "preview/DocumentScript.h"
#include "preview/PictureName.h"
#include "preview/reader/RealPixReader.h"

#include <QFileInfo>
#include <QImageReader>

Result PreviewClip::Open(const QString& path)
{
    QByteArray script;
    if (QFileInfo(path).suffix().compare(QLatin1String("rps"), Qt::CaseInsensitive) == 0) {
        if (Result made = MakeDocumentScript(path, script); !made)
            return made;
    } else {
        std::vector<std::uint8_t> bytes;
        if (Result read = ReadWholeFile(ToCoreText(path), kMaxRealPixScriptSize, bytes); !read)
            return read;
        script = QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    }
    // An absolute folder keeps relative picture names independent of the working directory.
    return OpenText(script, QFileInfo(path).absolutePath());
}

Result PreviewClip::OpenText(const QByteArray& script, const QString& baseFolder)
{
    std::string problem;
    RealPixTimeline timeline = ReadRealPixScript(script.constData(), std::size_t(script.size()), &problem);
    if (!problem.empty())
        return Result::Failure(problem);
    m_timeline = std::move(timeline);
    ResolvePictures(baseFolder);
    return Result::Ok();
}

void PreviewClip::ResolvePictures(const QString& baseFolder)
{
    // The timeline has just been replaced, so warnings appended here follow the reader's and do
    // not pile up over repeated opens.
    m_paths.clear();
    for (const RealPixImage& image : m_timeline.images) {
        QString problem;
        const QString path = ResolvePictureName(image.name, baseFolder, &problem);
        if (path.isEmpty())
            m_timeline.warnings.push_back({image.line, ToCoreText(problem) + "; a placeholder is shown"});
        m_paths.insert(image.handle, path);
    }
}

int PreviewClip::GetImageLine(int handle) const
{
    for (const RealPixImage& image : m_timeline.images) {
        if (image.handle == handle)
            return image.line;
    }
    return 0;
}

namespace {

// Why the picture at path cannot be shown; empty when it can.
QString GetDecodeProblem(const QString& path)
{
    QImageReader reader(path);
    if (!reader.canRead())
        return QStringLiteral("cannot decode picture %1: %2").arg(path, reader.errorString());
    const QSize size = reader.size();
    const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    // Counted at four bytes a pixel, in 64 bits so the product cannot overflow an int. Under a
    // limit of 256 MB, 8192 x 8192 pixels take exactly 268435456 bytes and pass; one more column
    // fails. A limit of 0 means none.
    if (limit > 0 && size.isValid() && qint64(size.width()) * size.height() * 4 > limit) {
        return QStringLiteral("picture %1 is %2 x %3 pixels, more than the decoder's %4 MB allows")
            .arg(path)
            .arg(size.width())
            .arg(size.height())
            .arg(QImageReader::allocationLimit());
    }
    return {};
}

} // namespace

std::vector<RealPixWarning> PreviewClip::CheckPictureFiles() const
{
    std::vector<RealPixWarning> warnings;
    for (const RealPixImage& image : m_timeline.images) {
        const QString path = m_paths.value(image.handle);
        // An empty path already has its warning from ResolvePictures.
        const QString problem = path.isEmpty() ? QString() : GetDecodeProblem(path);
        if (!problem.isEmpty())
            warnings.push_back({image.line, ToCoreText(problem) + "; a placeholder is shown"});
    }
    return warnings;
}
