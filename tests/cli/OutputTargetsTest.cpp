#include "cli/CliRun.h"
#include "model/RecordKind.h"
#include "model/SlidewrightDoc.h"
#include "support/PictureFixtures.h"
#include "support/RecordingPrompt.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace RecordKind;

namespace {

// Something that is no regular file, made in the test's own folder.
enum class Node { Fifo, Device, Socket, Folder };

const char* NameOf(Node node)
{
    switch (node) {
    case Node::Fifo:
        return "FIFO";
    case Node::Device:
        return "device";
    case Node::Socket:
        return "socket";
    case Node::Folder:
        return "folder";
    }
    return "";
}

// False when this node cannot be made here (a device needs root).
bool Make(Node node, const fs::path& path)
{
    switch (node) {
    case Node::Fifo:
        return mkfifo(path.c_str(), 0600) == 0;
    case Node::Device:
        // The numbers of the null device, so nothing is harmed if it were written.
        return mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    case Node::Socket: {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (fd < 0 || path.string().size() >= sizeof address.sun_path)
            return false;
        path.string().copy(address.sun_path, sizeof address.sun_path - 1);
        const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        close(fd);
        return bound;
    }
    case Node::Folder:
        return fs::create_directory(path);
    }
    return false;
}

fs::file_type TypeOf(const fs::path& path)
{
    return fs::symlink_status(path).type();
}

} // namespace

// Every output a command names is a regular file, a link to one, or
// absent: a FIFO, a device, a socket or a folder is refused before any work,
// and stays as it was, with nothing written beside it.
TEST(OutputTargets, AnythingButARegularFileIsRefusedBeforeAnyWork)
{
    TempDir dir;
    const fs::path picture = dir.File("a.jpg");
    WriteJpeg(picture, 32, 24);
    RecordingPrompt prompt;
    CSlidewrightDoc doc(prompt);
    doc.OnNewDocument();
    doc.SetRecords({MakeRecord(JpegPicture, 1000, picture.string()), MakeRecord(FadeOut, 500)});
    const std::string document = dir.File("show.rps").string();
    ASSERT_TRUE(doc.OnSaveDocument(document));
    const fs::path bitmap = dir.Write("a.bmp", BuildBmp24(1, 1, {1, 2, 3}));

    const fs::path nodes = dir.File("nodes");
    fs::create_directory(nodes);
    int devicesMade = 0;
    for (const Node node : {Node::Fifo, Node::Device, Node::Socket, Node::Folder}) {
        const fs::path out = nodes / NameOf(node);
        if (!Make(node, out)) {
            ASSERT_EQ(node, Node::Device) << "cannot make a " << NameOf(node);
            continue; // mknod needs root
        }
        devicesMade += node == Node::Device;
        const fs::file_type type = TypeOf(out);
        const std::string o = out.string();
        const std::vector<std::vector<std::string>> commands = {
            {"print", document, "-o", o},
            {"create", o},
            {"render", document, "--at", "100", "-o", o},
            {"render", document, "--video", o + ".mp4"},
            {"publish", document, "--to", o},
            {"convert", bitmap.string(), o},
        };
        for (const auto& args : commands) {
            const bool video = args.size() > 2 && args[2] == "--video";
            if (video)
                fs::rename(out, o + ".mp4");
            const CliRun run = RunTool(args);
            EXPECT_EQ(run.code, 1) << args[0] << " onto a " << NameOf(node);
            const std::string says = args.back() + " is not a regular file\n";
            EXPECT_EQ(run.err, args[0] == "convert" ? "Can't open " + o + "\n" + says : "slidewright-cli: " + says)
                << args[0];
            if (video)
                fs::rename(o + ".mp4", out);
            EXPECT_EQ(TypeOf(out), type) << args[0] << " onto a " << NameOf(node);
        }
        if (node != Node::Folder) {
            const CliRun web = RunTool({"publish", document, "--web", o});
            EXPECT_EQ(web.code, 1);
            EXPECT_EQ(web.err, "slidewright-cli: '" + o + "' is not a folder\n");
        }
        EXPECT_EQ(TypeOf(out), type);
    }
    // Nothing beside them: no temporary file, no backup, no metafile.
    EXPECT_EQ(FolderNames(nodes).size(), devicesMade ? 4u : 3u);
    if (getuid() == 0) {
        EXPECT_EQ(devicesMade, 1);
    }

    // A link to a regular file is written through or replaced, as before.
    fs::create_symlink(dir.File("list.pdf"), dir.File("link.pdf"));
    dir.WriteText("list.pdf", "earlier");
    EXPECT_EQ(RunTool({"print", document, "-o", dir.File("link.pdf").string()}).code, 0);
}
