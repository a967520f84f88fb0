// A server's LIST or MLSD answer, one line at a time, as the FTP client reads
// the names of the files in a folder.
#include "publish/FtpConnection.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string line(reinterpret_cast<const char*>(data), size);
    (void)CFtpConnection::GetListedName(line, true);
    (void)CFtpConnection::GetListedName(line, false);
    return 0;
}
