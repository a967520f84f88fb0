/*
 * Keeps a presentation in memory and moves it to and from a compound file. Opening parses the
 * whole file into a Loaded value and replaces the members only once nothing can fail any more in
 * the parse. Saving checks the records, builds the file in memory and adopts the new path only
 * after the write succeeded. Row changes come back through the observer overrides and end in
 * NoteChange, which acts only while m_marksItself is set. StoreArchive and LoadArchive must agree
 * on field order.
 */
#include "model/SlidewrightDoc.h"

#include "base/Format.h"
#include "base/SaveFile.h"
#include "base/UserName.h"
#include "base/UserPrompt.h"
#include "base/Version.h"
#include "base/WholeFile.h"
#include "internal/CompoundFileFormat.h"
#include "model/Archive.h"
#include "model/CompoundFileReader.h"
#include "model/CompoundFileWriter.h"
#include "model/RecordArray.h"
#include "model/RecordKind.h"
#include "model/SummaryInfo.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <unordered_set>

// What a load reads before any of it replaces the document's own values.
struct CSlidewrightDoc::Loaded {
    // Decides which of the later fields LoadArchive expects in the archive.
    std::uint32_t writerVersion = 0;
    std::string identifier;
    PlayerSettings player;
    std::string publishedScript;
    std::string reserved1;
    std::string reserved2;
    std::vector<CRealPixRecord> records;
    std::unique_ptr<CSummaryInfo> summary;
};

// m_summary stays null until a new document, a successful open or a save creates it, so
// GetSummaryInfo can return null before that.
CSlidewrightDoc::CSlidewrightDoc(UserPrompt& prompt)
    : m_prompt(prompt), m_fileWriterVersion(GetProgramVersionNumber()), m_fileIdentifier(kApplicationName)
{
    m_rows.AddObserver(this);
}

CSlidewrightDoc::~CSlidewrightDoc()
{
    // Runs while m_rows still exists, since members are destroyed after this body.
    m_rows.RemoveObserver(this);
}

std::vector<CRealPixRecord> CSlidewrightDoc::GetRecords() const
{
    std::vector<CRealPixRecord> records;
    records.reserve(static_cast<std::size_t>(m_rows.GetRecordCount()));
    const TimeValue never = DefaultStamp();
    // One buffer serves all rows; push_back copies each result before the next call can reuse it.
    CRealPixRecord scratch;
    for (int row = 0; row < m_rows.GetRecordCount(); ++row)
        records.push_back(m_rows.GetStoredRecord(row, never, scratch));
    return records;
}

void CSlidewrightDoc::SetRecords(std::vector<CRealPixRecord> records)
{
    m_rows.ShowRecords(std::move(records));
    // Marks the document here too, so the flag does not depend on which notifications ShowRecords
    // sends.
    NoteChange();
}

void CSlidewrightDoc::RowsInserted(int, int)
{
    NoteChange();
}

void CSlidewrightDoc::RowsRemoved(int, int)
{
    NoteChange();
}

void CSlidewrightDoc::RowsMoved(int, int, int)
{
    NoteChange();
}

void CSlidewrightDoc::RowChanged(int)
{
    NoteChange();
}

// Creating and opening a document also replace the rows, which is why both call NoteUnchanged
// afterwards.
void CSlidewrightDoc::RowsReset()
{
    NoteChange();
}

void CSlidewrightDoc::DocumentModified()
{
    NoteChange();
}

void CSlidewrightDoc::SetPlayer(const PlayerSettings& player)
{
    // Setting equal values leaves the modified flag alone.
    if (player == m_player)
        return;
    m_player = player;
    NoteChange();
}

void CSlidewrightDoc::NoteChange()
{
    if (m_marksItself)
        m_modified = true;
}

// Counterpart of NoteChange: when an editor's history owns the flag, a save or load leaves it to
// that history.
void CSlidewrightDoc::NoteUnchanged()
{
    if (m_marksItself)
        m_modified = false;
}

void CSlidewrightDoc::SetReserved(const std::string& first, const std::string& second)
{
    m_reserved1 = first;
    m_reserved2 = second;
}

// "/a/show.rps" gives the title "show.rps". An empty path would give an empty title, so
// OnNewDocument sets both members itself.
void CSlidewrightDoc::SetPathName(const std::string& path)
{
    m_pathName = path;
    m_title = std::filesystem::path(path).filename().string();
}

int CSlidewrightDoc::GetPictureCount() const
{
    // A set rather than a list walk, so large presentations stay linear.
    std::unordered_set<std::string_view> paths;
    for (int row = 0; row < m_rows.GetRecordCount(); ++row) {
        if (IsPictureKind(m_rows.GetRowKind(row)))
            paths.insert(m_rows.GetRow(row).Reference());
    }
    // Rows showing a.jpg, a.jpg and A.jpg count as 2.
    return static_cast<int>(paths.size());
}

bool CSlidewrightDoc::OnNewDocument()
{
    m_rows.Clear();
    m_summary = std::make_unique<CSummaryInfo>();
    if (const std::string user = GetCurrentUserName(); !user.empty())
        m_summary->SetAuthor(user);
    m_summary->StartEditingTimer();
    m_summary->SetCreationTimeNow();
    m_summary->SetAppName(kApplicationName);
    m_player = PlayerSettings{};
    m_publishedScript.clear();
    m_fileWriterVersion = GetProgramVersionNumber();
    m_fileIdentifier = kApplicationName;
    m_pathName.clear();
    m_title = "Untitled";
    // Has to follow the Clear above, whose row notifications can set the flag.
    NoteUnchanged();
    return true;
}

void CSlidewrightDoc::UpdateSummaryForSave()
{
    if (!m_summary) {
        m_summary = std::make_unique<CSummaryInfo>();
        m_summary->StartEditingTimer();
    }
    m_summary->SetLastSavedTimeNow();
    m_summary->IncrementRevision();
    // Takes the author text of the summary, not the name of the current user.
    m_summary->SetLastSavedBy(m_summary->GetAuthor());
    // Adding and then restarting keeps time from being counted twice: with the timer started at
    // 10:00, a save at 10:20 adds 20 minutes and one at 10:30 adds 10.
    m_summary->AddRunningTime();
    m_summary->StartEditingTimer();
    m_summary->SetPictureCount(static_cast<std::uint32_t>(GetPictureCount()));
}

// Needs a non-null m_summary, which BuildFile ensures by calling UpdateSummaryForSave first. The
// summary goes into storage as streams of its own; everything else goes into ar in exactly the
// order LoadArchive reads it.
void CSlidewrightDoc::StoreArchive(CArchive& ar, CompoundFileWriter& storage)
{
    ar.WriteU32(GetProgramVersionNumber());
    ar.WriteString(kApplicationName);
    m_summary->Write(storage);
    ar.WriteI32(m_player.height);
    ar.WriteI32(m_player.width);
    ar.WriteI32(m_player.background);
    ar.WriteI32(m_player.bitrate);
    ar.WriteString(m_player.url);
    const TimeValue never = DefaultStamp();
    // Records are fetched by index through the callback, so no second list of them is built for
    // saving.
    StoreRecordArray(ar, static_cast<std::size_t>(m_rows.GetRecordCount()),
                     [this, never](std::size_t i, CRealPixRecord& scratch) -> const CRealPixRecord& {
                         return m_rows.GetStoredRecord(static_cast<int>(i), never, scratch);
                     });
    ar.WriteString(m_publishedScript);
    ar.WriteString(m_reserved1);
    ar.WriteString(m_reserved2);
}

// Every call changes the summary, raising the revision among other things, so OnSaveDocument
// copies the summary beforehand.
std::vector<std::uint8_t> CSlidewrightDoc::BuildFile()
{
    UpdateSummaryForSave();
    CompoundFileWriter storage;
    CArchive ar;
    StoreArchive(ar, storage);
    storage.AddStream(kContentsStream, ar.GetStoredData());
    return storage.Build();
}

// Stops at the first record past the limits and reports it counted from 1: row 4 is named record
// 5.
Result CSlidewrightDoc::CheckRecordsForSave() const
{
    const TimeValue never = DefaultStamp();
    CRealPixRecord scratch;
    for (int row = 0; row < m_rows.GetRecordCount(); ++row) {
        if (Result within = CheckRecordLimits(m_rows.GetStoredRecord(row, never, scratch)); !within)
            return Result::Failure(Format("record %d holds %s", row + 1, within.GetMessage().c_str()));
    }
    return Result::Ok();
}

Result CSlidewrightDoc::OnSaveDocument(const std::string& path)
{
    // What the reader would refuse is never written: the file on disk stays
    // the one that opens.
    const char* kept = "; the document was not saved, and the file on disk is as it was";
    if (Result within = CheckRecordsForSave(); !within)
        return Result::Failure(within.GetMessage() + kept);
    // Taken before BuildFile updates the counts and times, so a refused or failed write can put
    // them back.
    const std::optional<CSummaryInfo> summaryBefore =
        m_summary ? std::optional<CSummaryInfo>(*m_summary) : std::optional<CSummaryInfo>();
    const std::vector<std::uint8_t> file = BuildFile();
    const Result fits = CheckDocumentFileSize(file.size());
    Result saved = fits ? WriteFileReplacing(path, file) : Result::Failure(fits.GetMessage() + kept);
    if (!saved) {
        if (summaryBefore)
            *m_summary = *summaryBefore;
        return saved;
    }
    // Path, version and flag change only now, after the write succeeded.
    SetPathName(path);
    m_fileWriterVersion = GetProgramVersionNumber();
    m_fileIdentifier = kApplicationName;
    NoteUnchanged();
    return Result::Ok();
}

bool CSlidewrightDoc::LoadArchive(const std::vector<std::uint8_t>& contents, const CompoundFileReader& storage,
                                  Loaded& loaded)
{
    CArchive ar(contents);
    loaded.writerVersion = ar.ReadU32();
    loaded.identifier = ar.ReadString();
    // Asked before any further field is read; false makes ReadDocument report a cancelled load.
    if (loaded.identifier != kApplicationName && !m_prompt.AskOkCancel(kIdentifierWarning))
        return false;
    loaded.summary->Read(storage);
    loaded.player.height = ar.ReadI32();
    loaded.player.width = ar.ReadI32();
    loaded.player.background = ar.ReadI32();
    loaded.player.bitrate = ar.ReadI32();
    // The version must be above the limit: 67134 has no url, 67135 has one. Version 67200 carries
    // url and script path but not the reserved texts. The url precedes the records although its
    // limit is higher than the script path's.
    if (loaded.writerVersion > kVersionWithUrl)
        loaded.player.url = ar.ReadString();
    loaded.records = LoadRecordArray(ar);
    if (loaded.writerVersion > kVersionWithScriptPath)
        loaded.publishedScript = ar.ReadString();
    if (loaded.writerVersion > kVersionWithReserved) {
        loaded.reserved1 = ar.ReadString();
        loaded.reserved2 = ar.ReadString();
    }
    return true;
}

Result CSlidewrightDoc::OnOpenDocument(const std::string& path)
{
    // Cleared first, so the flag describes this attempt and not an earlier one.
    m_loadCancelled = false;
    std::vector<std::uint8_t> bytes;
    const FileExpectation expected{kMaxFileSize, CompoundFileFormat::kSignature, "document"};
    if (Result read = ReadWholeFile(path, expected, bytes); !read)
        return read;

    // Older files lack the gated fields: those keep the values held before.
    Loaded loaded;
    loaded.player = m_player;
    loaded.publishedScript = m_publishedScript;
    loaded.reserved1 = m_reserved1;
    loaded.reserved2 = m_reserved2;
    // LoadArchive dereferences this, so it must exist before ReadDocument. It starts fresh instead
    // of copying the old document's summary.
    loaded.summary = std::make_unique<CSummaryInfo>();
    loaded.summary->StartEditingTimer();
    if (Result read = ReadDocument(std::move(bytes), loaded); !read)
        return read;

    m_fileWriterVersion = loaded.writerVersion;
    m_fileIdentifier = std::move(loaded.identifier);
    m_player = std::move(loaded.player);
    m_publishedScript = std::move(loaded.publishedScript);
    m_reserved1 = std::move(loaded.reserved1);
    m_reserved2 = std::move(loaded.reserved2);
    m_summary = std::move(loaded.summary);
    SetPathName(path);
    // Comes after the other members, so observers told of the new rows already find the new file's
    // values.
    m_rows.ShowRecords(std::move(loaded.records));
    // Must follow ShowRecords, which can mark the document modified through RowsReset.
    NoteUnchanged();
    return Result::Ok();
}

// Turns the reader's exceptions into a Result. On failure loaded may be partly filled, and the
// caller drops it.
Result CSlidewrightDoc::ReadDocument(std::vector<std::uint8_t> bytes, Loaded& loaded)
{
    try {
        const CompoundFileReader storage(std::move(bytes));
        if (!storage.HasStream(kContentsStream))
            throw CompoundFileError(Format("no %s stream", kContentsStream));
        if (!LoadArchive(storage.ReadStream(kContentsStream), storage, loaded)) {
            m_loadCancelled = true;
            return Result::Failure("the load was cancelled at the storage identifier warning");
        }
    } catch (const CompoundFileError& error) {
        return Result::Failure(error.what());
    } catch (const ParseError& error) {
        return Result::Failure(Format("not a valid document: %s", error.what()));
    } catch (const std::bad_alloc&) {
        // The caps keep every structure small; this is the last guard.
        return Result::Failure("not a valid document: it asks for more memory than there is");
    } catch (const std::length_error&) {
        // Standard containers throw length_error, not bad_alloc, when asked for more than their
        // maximum size.
        return Result::Failure("not a valid document: it asks for more memory than there is");
    }
    return Result::Ok();
}
