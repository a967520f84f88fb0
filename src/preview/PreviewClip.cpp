#include "preview/PreviewClip.h"

#include "base/WholeFile.h"
#include "preview/DocumentScript.h"
#include "preview/PictureName.h"
#include "preview/reader/RealPixReader.h"

#include <QFileInfo>

bool PreviewClip::Open(const QString& path, QString* error)
{
    QByteArray script;
    if (QFileInfo(path).suffix().compare(QLatin1String("rps"), Qt::CaseInsensitive) == 0) {
        if (!MakeDocumentScript(path, script, error))
            return false;
    } else {
        std::vector<std::uint8_t> bytes;
        const Result read = ReadWholeFile(path.toStdString(), kMaxRealPixScriptSize, bytes);
        if (!read) {
            if (error)
                *error = QString::fromStdString(read.GetMessage());
            return false;
        }
        script = QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    }
    return OpenText(script, QFileInfo(path).absolutePath(), error);
}

bool PreviewClip::OpenText(const QByteArray& script, const QString& baseFolder, QString* error)
{
    std::string problem;
    RealPixTimeline timeline = ReadRealPixScript(script.constData(), std::size_t(script.size()), &problem);
    if (!problem.empty()) {
        if (error)
            *error = QString::fromStdString(problem);
        return false;
    }
    m_timeline = std::move(timeline);
    ResolvePictures(baseFolder);
    return true;
}

void PreviewClip::ResolvePictures(const QString& baseFolder)
{
    m_paths.clear();
    for (const RealPixImage& image : m_timeline.images) {
        QString problem;
        const QString path = ResolvePictureName(image.name, baseFolder, &problem);
        if (path.isEmpty())
            m_timeline.warnings.push_back({image.line, problem.toStdString() + "; a placeholder is shown"});
        m_paths.insert(image.handle, path);
    }
}
