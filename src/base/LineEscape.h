#pragma once

#include <string>
#include <string_view>

// A name kept on one line of a small text file of ours (a page's list of
// its files, a recovery copy's note): a backslash becomes \\ and a line end
// \n, so any name, however odd, stays on its line.
std::string EscapeLine(std::string_view text);
