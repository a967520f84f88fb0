#include "preview/PreviewClip.h"

#include "preview/DocumentScript.h"
#include "preview/PictureName.h"
#include "preview/reader/RealPixReader.h"

#include <QFile>
#include <QFileInfo>

bool CPreviewClip::Open(const QString& path, QString* error)
{
    QByteArray script;
    if (QFileInfo(path).suffix().compare(QLatin1String("rps"), Qt::CaseInsensitive) == 0) {
        if (!MakeDocumentScript(path, script, error))
            return false;
    } else {
        QFile file(path);
        if (file.size() > qint64(kMaxRealPixScriptSize)) {
            if (error)
                *error = QStringLiteral("%1 is larger than 64 MB").arg(path);
            return false;
        }
        if (!file.open(QIODevice::ReadOnly)) {
            if (error)
                *error = QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
            return false;
        }
        script = file.readAll();
    }
    return OpenText(script, QFileInfo(path).absolutePath(), error);
}

bool CPreviewClip::OpenText(const QByteArray& script, const QString& baseFolder, QString* error)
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

void CPreviewClip::ResolvePictures(const QString& baseFolder)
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
