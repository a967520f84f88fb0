#pragma once

#include <nlohmann/json.hpp>

class CSlidewrightDoc;

// The document as the command-line tool shows and takes it: player settings,
// published script, reserved texts, summary properties and records, every
// field as stored. See `slidewright-cli create --help` for the form.
nlohmann::ordered_json DocumentToJson(const CSlidewrightDoc& doc);

// Applies a description to a new document: the player settings, the
// published script, the reserved texts and the records as given, and of the
// summary the title, subject, author, keywords, comments, revision and last
// printed time. Values the program computes (writerVersion, application, the
// other summary times and counts) are accepted and ignored, so the output of
// dump can be fed back. Throws DocumentJsonError naming the faulty field.
void ApplyJson(const nlohmann::json& description, CSlidewrightDoc& doc);
