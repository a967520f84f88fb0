#pragma once

#include <QString>

#include <string>

// The file a script's picture name stands for. The name is read relative to
// the script's folder (a remote publication's "image/a.jpg" sits next to its
// script), or as a file: URL (a local publication's form; a relative path in
// one is read in the script's folder, one on another host is looked for in
// the network form //host/path). An http(s) URL
// is never fetched: its file name is looked for in image/ next to the
// script, then next to the script itself. Returns the path, or an empty
// string with problem set when no such file exists.
QString ResolvePictureName(const std::string& name, const QString& scriptFolder, QString* problem);
