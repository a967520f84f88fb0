#pragma once

#include <string>
#include <utility>
#include <vector>

// One start tag as the parser read it: the element's name and its
// attributes in the order written, values with references replaced.
struct RealPixTag {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    int line = 0; // where the tag begins
};
