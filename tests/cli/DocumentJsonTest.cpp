#include "cli/DocumentJson.h"
#include "base/SilentPrompt.h"
#include "cli/DocumentJsonError.h"
#include "model/SlidewrightDoc.h"

#include <gtest/gtest.h>

// A wrong description is a parse error of the tool's own kind, with a message
// that names the field; a right one goes through.
TEST(DocumentJson, WrongFieldsRaiseTheParseErrorNamingThem)
{
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"[]", "the description must be an object"},
        {R"({"records": [{"duration": 1}]})", "records[0] needs a kind and a duration"},
        {R"({"player": {"url": 5}})", "player.url must be a text"},
    };
    for (const auto& [text, message] : cases) {
        SilentPrompt prompt(false);
        CSlidewrightDoc doc(prompt);
        doc.OnNewDocument();
        try {
            ApplyJson(nlohmann::json::parse(text), doc);
            ADD_FAILURE() << text << " was taken";
        } catch (const ParseError& error) {
            EXPECT_NE(dynamic_cast<const DocumentJsonError*>(&error), nullptr) << text;
            EXPECT_STREQ(error.what(), message);
        }
    }
}
