#pragma once

#include "model/RealPixRecord.h"

#include <string>
#include <vector>

// The record kind of a picture file by its name and first bytes: JPEG, then
// GIF (an animation when it has more than one frame), then PNG; 0 when it is
// none of them. Insert Picture, Edit Record and dropped files all ask this.
int PictureKindOf(const std::string& path);

// A new picture record: no upload stamp yet.
CRealPixRecord MakePictureRecord(int kind, int duration, const std::string& path);

// Dropped files as picture records, in the order given, each with duration;
// files that are no JPEG, GIF or PNG are left out without a word.
std::vector<CRealPixRecord> MakePictureRecords(const std::vector<std::string>& paths, int duration);
