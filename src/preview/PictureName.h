#pragma once

#include <QString>

#include <string>

// Where a script's picture name led.
struct PictureLookup {
    QString path;           // the file; empty when none exists
    QString asUrl;          // the file the name stands for read as a URL
    bool asWritten = false; // the file was found only through the name as written
    bool bothExist = false; // the name as written is another file that exists too
};

// The file a script's picture name stands for. A relative name is a URL
// reference resolved against the script's folder, as a browser reads it:
// without its "?query" or "#fragment", percent-decoded ("%" that starts no
// escape stays), so a remote publication's "image/a%20b.jpg" is "a b.jpg" in
// image/ next to the script. A file: URL is read the same way (a relative
// path in one is read in the script's folder, one on another host is looked
// for in the network form //host/path). Where no such file exists, the name
// as written is the second guess, as an older or hand-written script means
// it. An http(s) URL is never fetched: its file name is looked for in image/
// next to the script, then next to the script itself.
PictureLookup FindPictureFile(const std::string& name, const QString& scriptFolder);

// The path FindPictureFile finds, or an empty string with problem set when
// no such file exists.
QString ResolvePictureName(const std::string& name, const QString& scriptFolder, QString* problem);
