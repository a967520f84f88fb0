// A server's NLST, LIST or MLSD answer, one line at a time, as the FTP client
// reads the names of the files in a folder. Whatever the line, the name it
// gives is one of the listed folder's own entries.
#include "publish/FtpConnection.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string line(reinterpret_cast<const char*>(data), size);
    using Form = CFtpConnection::ListingForm;
    for (const Form form : {Form::Names, Form::Lines, Form::Facts}) {
        const std::string name = CFtpConnection::GetListedName(line, form);
        if (name == "." || name == ".." || name.find('/') != std::string::npos)
            std::abort();
    }
    return 0;
}
