#pragma once

#include <functional>
#include <string>

// Qt splits the smooth scaling and the format conversion of a big image over
// its global thread pool and waits for the parts; when the system will not
// make the threads (a process limit, an address space filled by a decoder)
// that wait never ends. Run from a thread of that pool, Qt does the whole
// work on the calling thread. RunImageWork runs work so, on one pool thread
// made before any picture is decoded, and waits for it. False, with error
// set and work not run, when not even that one thread can be made.
bool RunImageWork(const std::function<void()>& work, std::string& error);
