#pragma once

#include "import/ImportedScript.h"
#include "model/Color.h"
#include "preview/reader/RealPixTimeline.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

// The records of a script's timeline, in the order the script writer walks
// them. Records play one after another, each lasting until the next one
// starts: an element becomes its effect record (starting with it, lasting
// as long) and the record of what it shows, which lasts until the next
// element starts. Times are kept in tenths of a second, as the record list
// keeps them. Whatever the records cannot hold is noted at its line.
class RecordTimeline {
public:
    // headLine is the line of the script's <head> (0 without one).
    RecordTimeline(const RealPixTimeline& timeline, int headLine, const PictureLocator& locate,
                   std::vector<RealPixWarning>& notes);

    void Build();
    std::vector<CRealPixRecord> TakeRecords() { return std::move(m_records); }

private:
    struct Picture {
        std::string path;
        int kind = 0;
        int line = 0;
        bool usable = false;
    };

    void ReadPictures();
    void NoteHead();
    // False once the document is full: the rest is left out.
    bool AddEffect(const RealPixEffect& effect);
    bool IsLeftOut(const RealPixEffect& effect);
    void NoteUnheld(const RealPixEffect& effect, int start, int end);
    int PlaceStart(const RealPixEffect& effect, int start);
    void AddShown(const RealPixEffect& effect, const Picture* picture, int start, int end);
    void AddAnimate(const Picture& picture, int line, int start, int end);
    void Append(int kind, int start, const std::string& text, ColorValue value = 0);
    void Finish();
    void Note(int line, const std::string& message);

    const RealPixTimeline& m_timeline;
    int m_headLine;
    const PictureLocator& m_locate;
    std::vector<RealPixWarning>& m_notes;
    std::map<int, Picture> m_pictures;
    std::vector<CRealPixRecord> m_records;
    std::vector<int> m_starts; // each record's start, ms
    std::size_t m_bytes = 0;   // what the records take in a document
    // The element before: its line, where it began, where its effect ended
    // and the first record that starts there (-1 for an animate, which
    // itself lasts until the next element).
    int m_lastLine = 0;
    int m_lastStart = 0;
    int m_lastEnd = 0;
    int m_holdFrom = -1;
};

// The reader's 0xRRGGBB as a colour value 0x00BBGGRR.
ColorValue ToColorValue(std::uint32_t rgb);
