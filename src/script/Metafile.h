#pragma once

#include "base/Result.h"
#include "script/PublishMode.h"

#include <iosfwd>
#include <string>

// The .ram metafile: a few comment lines and the address of the script that
// a player opens. It lies in the folder of the last local script (the
// document's own folder before one) and bears the document's name.

// publishedScript is the document's published script path, pathName its
// file path; empty when both are empty.
std::string GetMetafilePath(const std::string& publishedScript, const std::string& pathName);

// Writes the content with CR LF line ends. source is the document's path
// name; address is the local script path (local) or server + directory +
// project + "/" + project + ".rp" (remote). False when the stream fails.
bool WriteMetafile(std::ostream& out, const std::string& source, const std::string& address, PublishMode mode);

// Creates or replaces the metafile at path through a temporary file in the
// same folder, so a failed write keeps the earlier metafile. A source or
// address with a line break is refused: each must stay on its own line.
Result SaveMetafile(const std::string& path, const std::string& source, const std::string& address, PublishMode mode);

// The local script a metafile's address names: the path after "file://" on
// its last address line. Empty when the metafile points elsewhere (a
// server's rtsp:// address) or holds no address. Any text is accepted.
std::string GetMetafileLocalScript(const std::string& content);
// The same for the metafile at path; empty when it cannot be read or is
// larger than a metafile ever is.
std::string ReadMetafileLocalScript(const std::string& path);
