/*
 * Runs tables of texts through the percent encoders and compares the exact result, then decodes it
 * to get the text back. Segment and path encoding differ in the slash alone: a segment turns it
 * into %2F, a path keeps it as the separator.
 */
#include "base/PercentEncoding.h"

#include <gtest/gtest.h>

namespace {

TEST(PercentEncoding, SegmentsPathsAndBack)
{
    struct Case {
        std::string text;
        std::string segment;
        std::string path;
    };
    const Case cases[] = {
        {"a.jpg", "a.jpg", "a.jpg"},
        {"a#1.jpg", "a%231.jpg", "a%231.jpg"},
        {"b?x=1&y.jpg", "b%3Fx=1&y.jpg", "b%3Fx=1&y.jpg"},
        {"100%.jpg", "100%25.jpg", "100%25.jpg"},
        {"two words", "two%20words", "two%20words"},
        {"pub/victim.html#x", "pub%2Fvictim.html%23x", "pub/victim.html%23x"},
        {"/lead//double/", "%2Flead%2F%2Fdouble%2F", "/lead//double/"},
        {"", "", ""},
        {std::string("tab\there\x01\xC3\xA9", 11), "tab%09here%01%C3%A9", "tab%09here%01%C3%A9"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncodePathSegment(c.text), c.segment) << c.text;
        EXPECT_EQ(EncodePath(c.text), c.path) << c.text;
        EXPECT_EQ(PercentDecode(c.segment), c.text) << c.text;
    }
    // A "%" that starts no escape stays as it is.
    EXPECT_EQ(PercentDecode("100%"), "100%");
    // "z" is no hex digit and "%4" lacks its second one, so neither is an escape.
    EXPECT_EQ(PercentDecode("%zz%4"), "%zz%4");
    EXPECT_EQ(PercentDecode("%41%62"), "Ab");
}

// Only what an XML attribute cannot carry is encoded, and it decodes back.
TEST(PercentEncoding, XmlForbiddenBytes)
{
    struct Case {
        std::string text;
        const char* also;
        std::string encoded;
    };
    // The length 11 is given because the text holds a null byte, which would otherwise end it
    // early.
    const Case cases[] = {
        {"/p/my pic\xC3\xA9.jpg", "", "/p/my pic\xC3\xA9.jpg"},
        {std::string("a\001b\tc\nd\re\0f", 11), "", "a%01b%09c%0Ad%0De%00f"},
        {"x\xEF\xBF\xBEy\xEF\xBF\xBFz\xEF\xBF\xBD", "", "x%EF%BF%BEy%EF%BF%BFz\xEF\xBF\xBD"},
        {"100%01.jpg", "", "100%01.jpg"},
        {"100%01.jpg", "%", "100%2501.jpg"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeXmlForbidden(c.text, c.also), c.encoded) << c.text;
        // Decoding gives the text back only if "%" was encoded too. Left alone, the "%01" in
        // "100%01.jpg" would decode to a byte 1 that was never there.
        if (*c.also != '\0') {
            EXPECT_EQ(PercentDecode(c.encoded), c.text) << c.text;
        }
    }
}

} // namespace
