#pragma once

#include "model/RealPixRecord.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The record as the clipboard carries it between editors: its class header
// (FFFF, schema 2, name length 14, "CRealPixRecord") and then its fields.
std::vector<std::uint8_t> StoreClipboardRecord(const CRealPixRecord& record);

// What error starts with when the bytes are no record, or a record no
// editor makes ("...cannot use: kind 999").
constexpr const char* kNoRecordMessage = "the clipboard holds no record that can be pasted: ";
constexpr const char* kUnusableRecordMessage = "the clipboard holds a record Slidewright cannot use: ";

// Reads a record from the start of bytes and ignores whatever follows it
// (another program may hand over a longer block). Bytes that are no record,
// or end before it does, give nothing and the reason in error; so does a
// record no editor makes (CheckEditorRecord: a kind outside 1 to 33, a
// negative duration, a NUL in its text, a text past the reader's limit).
std::optional<CRealPixRecord> LoadClipboardRecord(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

// Several records, one after another, each with its class header: what Copy
// stores for a selection (a reader of one record takes the first).
std::vector<std::uint8_t> StoreClipboardRecords(std::span<const CRealPixRecord> records);
// Every record from the start of bytes, in order, while the bytes that follow
// a record start another class header; whatever else follows is ignored, as
// LoadClipboardRecord ignores it. Any record that does not read as
// LoadClipboardRecord reads one gives nothing at all, the reason in error.
std::vector<CRealPixRecord> LoadClipboardRecords(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

// Clipboard text as a colour record with duration: rgb(r,g,b), #RRGGBB or
// 0x00BBGGRR (the palette kind of an equal palette colour, else the custom
// colour), or a palette name ("Navy"). Any other text gives nothing.
std::optional<CRealPixRecord> ColorRecordFromText(const std::string& text, int duration);
