#pragma once

#include "base/Result.h"
#include "model/RealPixRecord.h"

#include <string>
#include <vector>

// The record kind of a picture file by its name and first bytes: JPEG, then
// GIF (an animation when it has more than one frame), then PNG; 0 when it is
// none of them. Insert Picture, Edit Record and dropped files all ask this.
int PictureKindOf(const std::string& path);

// Whether a file may be published as a picture: its name and first bytes
// are those of a JPEG, a GIF or a PNG (a link counts as the file it names).
// A record may name any file; publishing copies or sends only pictures.
// Fails with "PATH is not a JPEG, GIF or PNG picture".
Result CheckPublishedPicture(const std::string& path);

// A new picture record: no upload stamp yet.
CRealPixRecord MakePictureRecord(int kind, int duration, const std::string& path);

// Dropped files as picture records, in the order given, each with duration;
// files that are no JPEG, GIF or PNG are left out without a word.
std::vector<CRealPixRecord> MakePictureRecords(const std::vector<std::string>& paths, int duration);
