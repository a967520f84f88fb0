/*
 * Translates between a document and its JSON form. DocumentToJson writes the stored fields in a
 * fixed order, and ApplyJson takes an object of the same shape and changes only the parts it
 * names. Reading is strict: CheckKeys refuses unknown fields, and the typed getters refuse wrong
 * types and numbers out of range by throwing DocumentJsonError with the field's place in the text.
 * ApplyJson works through its parts in turn, so an error leaves the parts before it applied, and
 * the caller has to give up the document.
 */
#include "cli/DocumentJson.h"

#include "base/Format.h"
#include "cli/DocumentJsonError.h"
#include "model/Color.h"
#include "model/RecordLimits.h"
#include "model/SlidewrightDoc.h"
#include "model/SummaryInfo.h"

#include <cctype>
#include <limits>
#include <set>

using nlohmann::json;

namespace {

// A property the section does not hold gets no key at all, so a reader can tell a missing text
// from an empty one.
void PutText(nlohmann::ordered_json& out, const char* key, const CPropSection& section, std::uint32_t id)
{
    if (const auto text = section.GetString(id))
        out[key] = *text;
}

void PutTime(nlohmann::ordered_json& out, const char* key, const CPropSection& section, std::uint32_t id)
{
    if (const auto time = section.GetFileTime(id))
        out[key] = *time;
}

nlohmann::ordered_json SummaryToJson(const CSummaryInfo& info)
{
    using namespace SummaryProperty;
    const CPropSection& summary = info.GetSummarySection();
    // Made an object explicitly, so a summary without properties prints as {} and not as null.
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    PutText(out, "title", summary, Title);
    PutText(out, "subject", summary, Subject);
    PutText(out, "author", summary, Author);
    PutText(out, "keywords", summary, Keywords);
    PutText(out, "comments", summary, Comments);
    PutText(out, "lastSavedBy", summary, LastSavedBy);
    PutText(out, "revision", summary, Revision);
    PutText(out, "application", summary, Application);
    PutTime(out, "editingTime", summary, EditingTime);
    PutTime(out, "created", summary, Created);
    PutTime(out, "lastSaved", summary, LastSaved);
    PutTime(out, "lastPrinted", summary, LastPrinted);
    // The cast makes the count print as an unsigned 32-bit number.
    if (const auto count = info.GetDocSummarySection().GetInteger(PictureCount))
        out["pictureCount"] = static_cast<std::uint32_t>(*count);
    return out;
}

// Rejects keys the form does not have, so a misspelt field is not lost silently.
void CheckKeys(const json& object, const char* where, const std::set<std::string>& known)
{
    // Checked first, because the callers go on to use contains and at with keys, which need an
    // object.
    if (!object.is_object())
        throw DocumentJsonError(Format("%s must be an object", where));
    for (const auto& item : object.items()) {
        if (!known.count(item.key()))
            throw DocumentJsonError(Format("unknown field \"%s\" in %s", item.key().c_str(), where));
    }
}

// The key must be present, as at throws the JSON library's own exception otherwise; callers test
// contains first. Only whole-number JSON values pass: 5 does, 5.0 and "5" do not. high must not be
// negative, since it is compared as unsigned below.
std::int64_t GetInteger(const json& object, const char* key, const char* where, std::int64_t low, std::int64_t high)
{
    const json& value = object.at(key);
    if (!value.is_number_integer())
        throw DocumentJsonError(Format("%s.%s must be an integer", where, key));
    const bool isUnsigned = value.is_number_unsigned();
    // The library keeps parsed numbers of zero and above as unsigned 64-bit. 9223372036854775808
    // would not fit std::int64_t, so it has to be refused before the conversion below.
    if (isUnsigned && value.get<std::uint64_t>() > static_cast<std::uint64_t>(high))
        throw DocumentJsonError(Format("%s.%s is out of range", where, key));
    const std::int64_t number =
        isUnsigned ? static_cast<std::int64_t>(value.get<std::uint64_t>()) : value.get<std::int64_t>();
    if (number < low || number > high)
        throw DocumentJsonError(Format("%s.%s is out of range", where, key));
    return number;
}

// The range check makes the narrowing cast exact: 2147483647 passes and 2147483648 is refused, not
// wrapped to a negative number.
std::int32_t GetInt32(const json& object, const char* key, const char* where)
{
    return static_cast<std::int32_t>(GetInteger(object, key, where, std::numeric_limits<std::int32_t>::min(),
                                                std::numeric_limits<std::int32_t>::max()));
}

std::string GetString(const json& object, const char* key, const char* where)
{
    const json& value = object.at(key);
    if (!value.is_string())
        throw DocumentJsonError(Format("%s.%s must be a text", where, key));
    return value.get<std::string>();
}

ColorValue ParseBackground(const json& player)
{
    // Whatever is no text goes to GetInt32, so true or 1.5 is refused there with the integer
    // message.
    const json& value = player.at("background");
    if (!value.is_string())
        return GetInt32(player, "background", "player");
    const std::string text = value.get<std::string>();
    bool hex = text.size() == 7 && text[0] == '#';
    // Stops at the first character that is no hex digit. The cast to unsigned char is needed
    // because isxdigit is undefined for negative values, which bytes of non-ASCII text can be.
    // "#FF8000" passes; "#FF80" already failed on its length.
    for (std::size_t i = 1; hex && i < text.size(); ++i)
        hex = std::isxdigit(static_cast<unsigned char>(text[i])) != 0;
    if (!hex)
        throw DocumentJsonError("player.background must be an integer or \"#RRGGBB\"");
    return ParseColorText(text);
}

// Overwrites only the settings named in the description, so the caller passes in the current ones
// to keep the rest.
void ApplyPlayer(const json& player, PlayerSettings& settings)
{
    CheckKeys(player, "player", {"width", "height", "background", "bitrate", "url"});
    if (player.contains("width"))
        settings.width = GetInt32(player, "width", "player");
    if (player.contains("height"))
        settings.height = GetInt32(player, "height", "player");
    if (player.contains("background"))
        settings.background = ParseBackground(player);
    if (player.contains("bitrate"))
        settings.bitrate = GetInt32(player, "bitrate", "player");
    if (player.contains("url"))
        settings.url = GetString(player, "url", "player");
}

void ApplySummary(const json& summary, CSummaryInfo& info)
{
    // The known keys include ones that nothing below stores, such as created and pictureCount, so
    // that a summary printed by SummaryToJson can be given back unchanged.
    CheckKeys(summary, "summary",
              {"title", "subject", "author", "keywords", "comments", "lastSavedBy", "revision", "application",
               "editingTime", "created", "lastSaved", "lastPrinted", "pictureCount"});
    // Pairs each key with the setter that stores it; a further text field needs a line here and
    // its key in the set above.
    const std::pair<const char*, void (CSummaryInfo::*)(const std::string&)> texts[] = {
        {"title", &CSummaryInfo::SetTitle},       {"subject", &CSummaryInfo::SetSubject},
        {"author", &CSummaryInfo::SetAuthor},     {"keywords", &CSummaryInfo::SetKeywords},
        {"comments", &CSummaryInfo::SetComments}, {"revision", &CSummaryInfo::SetRevision},
    };
    for (const auto& [key, setter] : texts) {
        if (summary.contains(key))
            (info.*setter)(GetString(summary, key, "summary"));
    }
    // The full 64-bit range is allowed, so only numbers that std::int64_t cannot hold are refused.
    if (summary.contains("lastPrinted"))
        info.SetLastPrinted(GetInteger(summary, "lastPrinted", "summary", std::numeric_limits<std::int64_t>::min(),
                                       std::numeric_limits<std::int64_t>::max()));
}

CRealPixRecord RecordFromJson(const json& item, std::size_t index)
{
    // The index counts from 0, so an error in the third record is reported as records[2].
    const std::string where = Format("records[%zu]", index);
    CheckKeys(item, where.c_str(), {"kind", "duration", "text", "value", "stamp"});
    // Tested up front, so the two unconditional reads below find their keys. Fields left out after
    // that keep the defaults of a new CRealPixRecord.
    if (!item.contains("kind") || !item.contains("duration"))
        throw DocumentJsonError(where + " needs a kind and a duration");
    CRealPixRecord record;
    record.kind = GetInt32(item, "kind", where.c_str());
    record.duration = GetInt32(item, "duration", where.c_str());
    if (item.contains("text"))
        record.text = GetString(item, "text", where.c_str());
    if (item.contains("value"))
        record.value = GetInt32(item, "value", where.c_str());
    if (item.contains("stamp"))
        record.stamp = GetInt32(item, "stamp", where.c_str()); // the file keeps 32-bit seconds
    // What the document reader would refuse never goes in.
    if (Result within = CheckRecordLimits(record); !within)
        throw DocumentJsonError(where + " holds " + within.GetMessage());
    return record;
}

} // namespace

// The ordered JSON type keeps keys in the order they are added, so the output order is the order
// of the statements here. Each top-level key must also be known to ApplyJson, or a dumped document
// could not be read back.
nlohmann::ordered_json DocumentToJson(const CSlidewrightDoc& doc)
{
    using ordered = nlohmann::ordered_json;
    const PlayerSettings& player = doc.GetPlayer();
    ordered out;
    out["writerVersion"] = doc.GetFileWriterVersion();
    out["application"] = doc.GetFileIdentifier();
    out["player"] = ordered{{"width", player.width},
                            {"height", player.height},
                            {"background", player.background},
                            {"bitrate", player.bitrate},
                            {"url", player.url}};
    out["publishedScript"] = doc.GetPublishedScript();
    // Always two texts, the shape ApplyJson demands.
    out["reserved"] = ordered::array({doc.GetReserved1(), doc.GetReserved2()});
    out["summary"] = doc.GetSummaryInfo() ? SummaryToJson(*doc.GetSummaryInfo()) : ordered::object();
    ordered records = ordered::array();
    for (const CRealPixRecord& record : doc.GetRecords())
        records.push_back(ordered{{"kind", record.kind},
                                  {"duration", record.duration},
                                  {"text", record.text},
                                  {"value", record.value},
                                  {"stamp", record.stamp}});
    out["records"] = std::move(records);
    return out;
}

void ApplyJson(const json& description, CSlidewrightDoc& doc)
{
    CheckKeys(description, "the description",
              {"writerVersion", "application", "player", "publishedScript", "reserved", "summary", "records"});
    if (description.contains("player")) {
        // Changes a copy and sets it only when all of it was valid, so a bad height does not leave
        // a new width behind in the document.
        PlayerSettings player = doc.GetPlayer();
        ApplyPlayer(description.at("player"), player);
        doc.SetPlayer(player);
    }
    if (description.contains("publishedScript"))
        doc.SetPublishedScript(GetString(description, "publishedScript", "the description"));
    if (description.contains("reserved")) {
        const json& reserved = description.at("reserved");
        // The order matters: type and size are settled before the elements are indexed.
        if (!reserved.is_array() || reserved.size() != 2 || !reserved[0].is_string() || !reserved[1].is_string())
            throw DocumentJsonError("reserved must be an array of two texts");
        doc.SetReserved(reserved[0].get<std::string>(), reserved[1].get<std::string>());
    }
    if (description.contains("summary"))
        ApplySummary(description.at("summary"), *doc.GetSummaryInfo());
    if (description.contains("records")) {
        const json& records = description.at("records");
        if (!records.is_array())
            throw DocumentJsonError("records must be an array");
        // The list is built whole before it goes in, so an error in one record leaves the
        // document's records as they were. An empty array replaces them with none, while leaving
        // the field out keeps them.
        std::vector<CRealPixRecord> list;
        for (std::size_t i = 0; i < records.size(); ++i)
            list.push_back(RecordFromJson(records[i], i));
        doc.SetRecords(std::move(list));
    }
}
