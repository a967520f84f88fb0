#include "web/PageManifest.h"

#include <gtest/gtest.h>

// The list names only files of the page and image folders, whatever its
// file holds, and gives any name back as it was written.
TEST(PageManifest, ReadsOnlyPlainNamesOfThePageAndImageFolders)
{
    PageManifest written;
    for (const char* name : {"show.rp", "index.html", "image/two\nlines.jpg", "image/back\\slash.png", "show.rp"})
        written.Add(name);
    PageManifest read;
    ASSERT_TRUE(PageManifest::Parse(written.ToText(), read));
    EXPECT_EQ(read.GetNames(),
              (std::vector<std::string>{"show.rp", "index.html", "image/two\nlines.jpg", "image/back\\slash.png"}));

    ASSERT_TRUE(PageManifest::Parse("Slidewright web page files\n../etc/passwd\nimage/../x\nimage/a/b\n"
                                    ".slidewright-page\nimage\n\n.\nimage/\nkept.html\nimage/cut",
                                    read));
    EXPECT_EQ(read.GetNames(), std::vector<std::string>{"kept.html"});
    EXPECT_FALSE(PageManifest::Parse("index.html\n", read));
    EXPECT_FALSE(PageManifest::Parse("", read));
}
