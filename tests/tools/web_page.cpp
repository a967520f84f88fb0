// Writes the web page for a script file, as publishing with --web writes it:
//   web_page SCRIPT.rp FOLDER  ->  FOLDER/index.html and FOLDER/realpix.js
// The browser tests play scripts that are no document through it.
#include "web/WebPage.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

bool WriteFile(const std::string& path, std::string_view text)
{
    std::ofstream out(path, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: web_page SCRIPT.rp FOLDER\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.eof() && !in) {
        std::cerr << "web_page: cannot read " << argv[1] << '\n';
        return 1;
    }
    const std::string folder = argv[2];
    if (!WriteFile(folder + "/index.html", MakeWebPage(script, "test")) ||
        !WriteFile(folder + "/realpix.js", GetWebPlayer())) {
        std::cerr << "web_page: cannot write into " << folder << '\n';
        return 1;
    }
    return 0;
}
