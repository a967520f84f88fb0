#pragma once

#include <string>

// Opens a file with the program the desktop associates with its type (the
// player for .ram, the XML viewer for .xml), and a web link in the browser.
// The editor implements it with QDesktopServices; tests record the calls.
class FileLauncher {
public:
    virtual ~FileLauncher() = default;
    // False when nothing could be started; callers do not report it.
    virtual bool OpenWithAssociatedProgram(const std::string& path) = 0;
    // url is a web address (http or https), UTF-8 as links are.
    virtual bool OpenLink(const std::string& url) = 0;
    // Whether the desktop names a program for files of this one's type (told
    // by its name alone: the file need not exist yet); true where it cannot tell.
    virtual bool HasAssociatedProgram(const std::string& /*path*/) const { return true; }
};
