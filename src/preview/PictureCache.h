#pragma once

#include "preview/PreviewPicture.h"

#include <QSize>
#include <QString>

#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

// A picture that could not be decoded, and why.
struct PictureProblem {
    int handle;
    QString message;
};

// What a picture file's header tells: its size (invalid when unknown) and
// whether its pixels are all opaque (false when it cannot tell).
struct PictureHeader {
    QSize size;
    bool opaque = false;
};

// The pictures a clip shows, decoded when first drawn and kept while they
// fit the budget; the least recently drawn go first. A timeline of a
// thousand pictures holds only the few the budget allows.
class PictureCache {
public:
    PictureCache(const QSize& display, qint64 budgetBytes);

    // path is empty for a picture that is not there: it stays missing.
    void Declare(int handle, const QString& path);
    // The picture, decoded on first use; a missing one for an unknown handle.
    std::shared_ptr<const PreviewPicture> Get(int handle);
    // The picture's size and opacity, read from its header (the decoded
    // picture's when it is kept); nothing for a missing picture.
    PictureHeader GetHeader(int handle);

    qint64 GetBytes() const { return m_bytes; }
    int GetDecodeCount() const { return m_decodes; }
    // Decoding problems met so far (unreadable files), each once a handle.
    const std::vector<PictureProblem>& GetProblems() const { return m_problems; }

private:
    struct Entry {
        std::shared_ptr<const PreviewPicture> picture;
        std::list<int>::iterator recent;
    };
    void Evict();
    bool HasProblem(int handle) const;

    QSize m_display;
    qint64 m_budget;
    qint64 m_bytes = 0;
    int m_decodes = 0;
    std::unordered_map<int, QString> m_paths;
    std::unordered_map<int, PictureHeader> m_headers;
    std::unordered_map<int, Entry> m_entries;
    std::list<int> m_recent; // most recent first
    std::vector<PictureProblem> m_problems;
};
