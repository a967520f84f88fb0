#pragma once

#include <string>

class FileLauncher;
class RecordRows;

// Play: the enabling rule and the command. The metafile path comes from
// GetMetafilePath (Metafile.h).
bool CanPlay(const std::string& metafilePath);
// Opens the metafile with its player when it exists; false when nothing was opened.
bool Play(const std::string& metafilePath, FileLauncher& launcher);
// What our own player shows for Play where the desktop's player for .ram
// files is missing or does not start: the local script the metafile names
// when that file is there; empty when it names none (a server's script) or
// the file is gone, and then the rows are shown as they are.
std::string GetOwnPlayerScript(const std::string& metafilePath);

// View Picture: opens the current row's picture file when the row is a
// picture and its file is there; false when nothing was opened.
bool ViewPicture(const RecordRows& rows, FileLauncher& launcher);

// View Script: enabled when the published script exists.
bool CanViewScript(const std::string& publishedScript);
// The copy View Script opens: tempFolder + "realpix.xml", an empty tempFolder
// meaning the system's temporary folder; empty when there is none.
std::string GetViewedScriptCopy(const std::string& tempFolder = "");
// Copies the published script to tempFolder + "realpix.xml" (replacing an
// earlier copy) and opens the copy, so an XML viewer shows it. An empty
// tempFolder means the system's temporary folder. False when nothing was opened.
bool ViewScript(const std::string& publishedScript, FileLauncher& launcher, const std::string& tempFolder = "");
