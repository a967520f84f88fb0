// The previewer's reader against the table of cases the web page's reader
// passes too (tests/data/realpix-reader-cases.json).
#include "preview/reader/RealPixReader.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using nlohmann::json;

json RectAsTable(const RealPixRect& rect)
{
    // An unset rectangle becomes null, so a case can require that there is none, which four zeros
    // could not say.
    return rect.set ? json::array({rect.x, rect.y, rect.width, rect.height}) : json(nullptr);
}

// The fields of an effect as the table writes them.
json EffectAsTable(const RealPixEffect& effect)
{
    // Both lists are indexed by the enum's numeric value, so their order must follow the enums in
    // the reader's header. A new enumerator without a name here would read past the end.
    static const char* const kKinds[] = {"fill", "fadein", "crossfade", "fadeout", "wipe", "viewchange", "animate"};
    static const char* const kDirections[] = {"left", "right", "up", "down"};
    // The aspect has three states: negative gives null, 1 gives true and other values give false.
    return {{"kind", kKinds[static_cast<int>(effect.kind)]},
            {"start", effect.start},
            {"duration", effect.duration},
            {"target", effect.target},
            {"color", effect.color},
            {"push", effect.push},
            {"direction", kDirections[static_cast<int>(effect.direction)]},
            {"aspect", effect.aspect < 0 ? json(nullptr) : json(effect.aspect == 1)},
            {"url", effect.url},
            {"src", RectAsTable(effect.src)},
            {"dst", RectAsTable(effect.dst)}};
}

json HeadAsTable(const RealPixHead& head)
{
    return {
        {"width", head.width}, {"height", head.height}, {"duration", head.duration}, {"background", head.background}};
}

} // namespace

TEST(ReaderCases, TheSharedTableOfScripts)
{
    std::ifstream in(SW_SOURCE_DIR "/tests/data/realpix-reader-cases.json");
    // If the file does not open, the parse throws on the empty input and the test fails instead of
    // passing with no cases.
    const json table = json::parse(in);
    for (const json& c : table["cases"]) {
        SCOPED_TRACE(c["about"].get<std::string>());
        const std::string script = c["script"];
        std::string error;
        const RealPixTimeline timeline = ReadRealPixScript(script.data(), script.size(), &error);
        EXPECT_EQ(error, "");
        const json head = HeadAsTable(timeline.head);
        // Held in a named variable because items() only refers to the object it walks. Just the
        // fields a case lists are compared, so a case without a head checks none.
        const json expectedHead = c.value("head", json::object());
        for (const auto& [field, value] : expectedHead.items())
            EXPECT_EQ(head.at(field), value) << field;
        if (c.contains("images")) {
            json images = json::array();
            for (const RealPixImage& image : timeline.images)
                images.push_back({image.handle, image.name});
            EXPECT_EQ(images, c["images"]);
        }
        if (c.contains("effects")) {
            // The loop indexes both lists together, so a differing count ends the test here, and
            // later cases do not run.
            ASSERT_EQ(timeline.effects.size(), c["effects"].size());
            for (std::size_t i = 0; i < timeline.effects.size(); ++i) {
                const json got = EffectAsTable(timeline.effects[i]);
                const json& expected = c["effects"][i];
                for (const auto& [field, value] : expected.items())
                    EXPECT_EQ(got.at(field), value) << "effect " << i << " " << field;
            }
        }
        // Warnings are joined into one text and searched for each listed part, so their order and
        // any additional warnings go unchecked unless the case is marked clean.
        std::string said;
        for (const RealPixWarning& warning : timeline.warnings)
            said += warning.message + "\n";
        const json parts = c.value("warnings", json::array());
        for (const json& part : parts) {
            EXPECT_NE(said.find(part.get<std::string>()), std::string::npos) << part << " not in:\n" << said;
        }
        if (c.value("clean", false)) {
            EXPECT_EQ(said, "");
        }
    }
}
