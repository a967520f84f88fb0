#pragma once

#include <string>
#include <string_view>

// What a script tells beyond its elements: where its head begins, and what
// our own script writer keeps in comments of a document's: the description
// block (the summary's comments, after the header of a verbose script) and
// the note after the head that the player size was not set. Hand-written
// comments mean nothing here.
struct WriterComments {
    int headLine = 0;        // the line of <head; 0 without one
    std::string description; // its comment lines joined by CR LF
    bool playerSizeUnset = false;
};

WriterComments ReadWriterComments(std::string_view text);
