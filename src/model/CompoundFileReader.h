#pragma once

#include "base/ParseError.h"

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

// The bytes are not a compound file we can read. The message starts with
// "not a valid document" and says what is wrong.
class CompoundFileError : public ParseError {
public:
    explicit CompoundFileError(const std::string& reason);
};

// Reads the streams of a compound file's root storage, version 3 or 4, in any
// legal layout. Nothing in the file is trusted: every sector number, chain and
// size is checked against the file's own size.
class CompoundFileReader {
public:
    // Takes the whole file. Throws CompoundFileError.
    explicit CompoundFileReader(std::vector<std::uint8_t> data);
    // Reads the file at path, of at most limit bytes; a file that cannot be
    // read throws CompoundFileError too.
    static CompoundFileReader FromFile(const std::filesystem::path& path, std::size_t limit);

    int GetMajorVersion() const { return m_majorVersion; }

    // Names of the streams directly in the root storage, in directory order.
    std::vector<std::string> GetStreamNames() const;
    // Names compare as the format compares them (upper-cased).
    bool HasStream(const std::string& name) const;
    // The stream's bytes; throws CompoundFileError when it is missing or damaged.
    std::vector<std::uint8_t> ReadStream(const std::string& name) const;

private:
    struct Entry {
        std::u16string name;
        std::uint8_t type = 0;
        std::uint32_t left = 0, right = 0, child = 0;
        std::uint32_t start = 0;
        std::uint64_t size = 0;
    };

    std::uint32_t Get32(std::size_t offset) const;
    static std::uint32_t Get32(const std::uint8_t* base, std::size_t index);
    // The first count bytes of a sector; throws when the file does not hold them.
    const std::uint8_t* SectorData(std::uint32_t sector, std::size_t count) const;
    void ReadHeader();
    void ReadFat();
    void ReadDirectory();
    void ReadMiniStream();
    void CollectRootChildren();
    std::vector<std::uint32_t> FollowChain(std::uint32_t start, const std::vector<std::uint32_t>& table,
                                           std::size_t limit, const char* what) const;
    const Entry* FindStream(const std::string& name) const;

    std::vector<std::uint8_t> m_data;
    int m_majorVersion = 0;
    std::size_t m_sectorSize = 0;
    std::size_t m_sectorCount = 0;
    std::vector<std::uint32_t> m_fat;
    std::vector<std::uint32_t> m_miniFat;
    std::vector<std::uint8_t> m_miniStream;
    std::vector<Entry> m_entries;
    std::vector<std::uint32_t> m_rootChildren; // stream entries, in tree order
};
