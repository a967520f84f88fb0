#pragma once

#include "model/TimeStamp.h"

#include <cstdint>
#include <string>

class CArchive;

// One step of a presentation: a picture, a colour surface or an effect.
// What text and value mean depends on the kind:
//   picture  text = picture path,  value = packed stamp (ignored on load),
//            stamp = last-write time of the file at its last upload;
//   colour   text empty,           value = colour 0x00BBGGRR;
//   effects  text = link (may be empty), value 0.
class CRealPixRecord {
public:
    static constexpr const char* kClassName = "CRealPixRecord";
    static constexpr unsigned kSchema = 2;

    std::int32_t kind = 0;
    std::int32_t duration = 0; // milliseconds
    std::string text;
    std::int32_t value = 0;
    TimeValue stamp = DefaultStamp();

    // Storing writes kind, duration, text, value, stamp. Loading reads the
    // stamp only when the archive's object schema is 2.
    void Serialize(CArchive& ar);
    void Store(CArchive& ar) const;
    void Load(CArchive& ar);

    // A record alone, as the clipboard carries it: the class header
    // (FFFF, schema 2, name length 14, "CRealPixRecord") and then the fields.
    void StoreWithClassHeader(CArchive& ar) const;
    // Throws CArchiveException for another class name or a truncated record.
    static CRealPixRecord LoadWithClassHeader(CArchive& ar);

    bool operator==(const CRealPixRecord&) const = default;
};

// A record of a kind and a duration, its text and value as the kind uses
// them, its stamp the default.
CRealPixRecord MakeRecord(int kind, int duration, std::string text = {}, std::int32_t value = 0);
