#pragma once

#include "base/Result.h"
#include "preview/reader/RealPixTimeline.h"

#include <QByteArray>
#include <QHash>
#include <QString>

// A script ready to play: its timeline, where its pictures are, and every
// warning met on the way (the reader's, then the missing pictures').
class PreviewClip {
public:
    // A script (.rp), or a document (.rps) played as the script publishing
    // it would write. A failure says why there is nothing to play.
    Result Open(const QString& path);
    // Script text whose picture names are read relative to baseFolder.
    Result OpenText(const QByteArray& script, const QString& baseFolder);

    const RealPixTimeline& GetTimeline() const { return m_timeline; }
    const std::vector<RealPixWarning>& GetWarnings() const { return m_timeline.warnings; }
    // The picture file of a handle; empty when it is missing.
    QString GetPicturePath(int handle) const { return m_paths.value(handle); }
    // The line declaring a handle; 0 for an unknown one.
    int GetImageLine(int handle) const;
    // A warning for each picture that is there but cannot be decoded, or is
    // larger than a decoder may allocate.
    std::vector<RealPixWarning> CheckPictureFiles() const;

private:
    void ResolvePictures(const QString& baseFolder);

    RealPixTimeline m_timeline;
    QHash<int, QString> m_paths;
};
