#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Builds a version 3 compound file (512-byte sectors) whose root storage holds
// the streams added. Streams below 4096 bytes go into the mini stream; the FAT
// and DIFAT grow with the file.
class CompoundFileWriter {
public:
    // Adds or replaces a stream of the root storage. Throws
    // std::invalid_argument for an empty name or one longer than 31 units.
    void AddStream(const std::string& name, std::vector<std::uint8_t> data);

    // The whole file.
    std::vector<std::uint8_t> Build() const;

    struct Stream {
        std::u16string name;
        std::vector<std::uint8_t> data;
    };

private:
    std::vector<Stream> m_streams;
};
