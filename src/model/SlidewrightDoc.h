#pragma once

#include "base/Result.h"
#include "model/PlayerSettings.h"
#include "model/RealPixRecord.h"
#include "model/RecordLimits.h"
#include "model/RecordRows.h"
#include "model/RecordRowsObserver.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CArchive;
class CompoundFileReader;
class CompoundFileWriter;
class CSummaryInfo;
class UserPrompt;

// One presentation: the records, the player settings, the path of the last
// local publication and the summary information, saved as a .rps compound
// file. Its rows hold the records: the document reads and saves what they
// hold, the records a load or SetRecords put in exactly as they came until
// the rows change. The document observes its rows: any change of them, whoever
// makes it, marks the document modified unless an editor's history keeps the
// flag (SetMarksItself).
class CSlidewrightDoc : private RecordRowsObserver {
public:
    // The archive stream of the compound file.
    static constexpr const char* kContentsStream = "Contents";
    // A document holds records and texts, never pictures: a larger file is
    // refused before it fills the memory, and never written.
    static constexpr std::size_t kMaxFileSize = kMaxDocumentSize;
    // Fields added after the first versions: present when the writer version
    // is above these (compared unsigned).
    static constexpr std::uint32_t kVersionWithScriptPath = 67122;
    static constexpr std::uint32_t kVersionWithUrl = 67134;
    static constexpr std::uint32_t kVersionWithReserved = 67402;
    static constexpr const char* kIdentifierWarning =
        "Warning:\n\nPlease, note that the storage identifiers don't \nconform with the ones expected by this "
        "application.";

    explicit CSlidewrightDoc(UserPrompt& prompt);
    ~CSlidewrightDoc() override;
    CSlidewrightDoc(const CSlidewrightDoc&) = delete;
    CSlidewrightDoc& operator=(const CSlidewrightDoc&) = delete;

    bool OnNewDocument();
    // On failure the message says why; the document keeps what it held.
    // Cancel at the identifier warning is a failure too (WasLoadCancelled()).
    Result OnOpenDocument(const std::string& path);
    // Writes a temporary file beside path and replaces path only when all of
    // it was written. A document the reader would refuse (a record past
    // RecordLimits.h, a file over kMaxFileSize) is not written: path keeps
    // what it held, and so do the document's summary counts and times.
    Result OnSaveDocument(const std::string& path);
    // Whether the last open stopped at the identifier warning's Cancel.
    bool WasLoadCancelled() const { return m_loadCancelled; }

    RecordRows& GetRows() { return m_rows; }
    const RecordRows& GetRows() const { return m_rows; }

    // The records as saving stores them, read from the rows.
    std::vector<CRealPixRecord> GetRecords() const;
    // Replaces the records, kept as given, and shows them in the rows (row 0
    // current); the document is modified.
    void SetRecords(std::vector<CRealPixRecord> records);

    const PlayerSettings& GetPlayer() const { return m_player; }
    // Marks the document modified when the settings differ from its own.
    void SetPlayer(const PlayerSettings& player);

    const std::string& GetPublishedScript() const { return m_publishedScript; }
    void SetPublishedScript(const std::string& path) { m_publishedScript = path; }

    // Kept in the file; nothing in the program sets or uses them.
    const std::string& GetReserved1() const { return m_reserved1; }
    const std::string& GetReserved2() const { return m_reserved2; }
    void SetReserved(const std::string& first, const std::string& second);

    // The writer version and identifier of the file last opened; this
    // program's own for a new document.
    std::uint32_t GetFileWriterVersion() const { return m_fileWriterVersion; }
    const std::string& GetFileIdentifier() const { return m_fileIdentifier; }

    CSummaryInfo* GetSummaryInfo() { return m_summary.get(); }
    const CSummaryInfo* GetSummaryInfo() const { return m_summary.get(); }

    bool IsModified() const { return m_modified; }
    // The flag's owner sets it: an editor's history, or the command-line
    // tool and tests, which have none.
    void SetModifiedFlag(bool modified = true) { m_modified = modified; }
    // A change that is no step of an editor's history (a publisher's new
    // script path or stamps): marks the document modified while it marks
    // itself.
    void NoteChange();
    // By default the document keeps its own flag: any change of its rows,
    // records or player marks it modified, and a new document, a load and
    // a save clear it. An editor's history turns this off and is then the
    // flag's one writer.
    void SetMarksItself(bool marksItself) { m_marksItself = marksItself; }
    bool MarksItself() const { return m_marksItself; }

    // Full path of the document file; empty until saved under a name or opened.
    const std::string& GetPathName() const { return m_pathName; }
    void SetPathName(const std::string& path);
    // The file name of the path, with its extension and without its folder
    // ("show.rps"; "Untitled" before one is set).
    const std::string& GetTitle() const { return m_title; }
    // The name of a document that has no file yet (an imported script's).
    void SetTitle(const std::string& title) { m_title = title; }

    // Distinct picture paths among the records (case-sensitive).
    int GetPictureCount() const;

    // The whole .rps file as saving writes it (after the summary update).
    std::vector<std::uint8_t> BuildFile();

private:
    struct Loaded;
    void RowsInserted(int first, int last) override;
    void RowsRemoved(int first, int last) override;
    void RowsMoved(int first, int last, int to) override;
    void RowChanged(int row) override;
    void RowsReset() override;
    void DocumentModified() override;
    void NoteUnchanged();
    void StoreArchive(CArchive& ar, CompoundFileWriter& storage);
    bool LoadArchive(const std::vector<std::uint8_t>& contents, const CompoundFileReader& storage, Loaded& loaded);
    // The whole file into loaded; fails on anything the reader refuses.
    Result ReadDocument(std::vector<std::uint8_t> bytes, Loaded& loaded);
    void UpdateSummaryForSave();
    // Every record within the reader's limits.
    Result CheckRecordsForSave() const;

    UserPrompt& m_prompt;
    RecordRows m_rows;
    PlayerSettings m_player;
    std::string m_publishedScript;
    std::string m_reserved1;
    std::string m_reserved2;
    std::unique_ptr<CSummaryInfo> m_summary;
    bool m_modified = false;
    bool m_marksItself = true;
    std::string m_pathName;
    std::string m_title = "Untitled";
    bool m_loadCancelled = false;
    std::uint32_t m_fileWriterVersion;
    std::string m_fileIdentifier;
};
