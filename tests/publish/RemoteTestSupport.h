#pragma once

#include "model/RecordKind.h"
#include "model/RecordRows.h"
#include "publish/PublishFeedback.h"
#include "publish/RemoteDocument.h"
#include "support/RecordingPrompt.h"

#include <functional>
#include <string>
#include <vector>

// A saved document whose rows the test fills.
class TestRemoteDocument : public RemoteDocument {
public:
    RecordRows rows;
    std::string pathName = "/nowhere/show.rps";
    std::string publishedScript;
    bool modified = false;

    const RecordRows& GetRows() const override { return rows; }
    RecordRows& GetEditableRows() override { return rows; }
    ScriptDocument GetScriptDocument() const override
    {
        ScriptDocument document;
        document.pathName = pathName;
        document.title = "show";
        return document;
    }
    std::string GetPublishedScript() const override { return publishedScript; }
    void SetPublishedScript(const std::string& path) override { publishedScript = path; }
    // For "/nowhere/show.rps" this gives "show.rps"; without a slash, npos + 1 wraps to 0 and the
    // whole name is returned.
    std::string GetFileTitle() const override { return pathName.substr(pathName.rfind('/') + 1); }
    void SetModified() override { modified = true; }

    void AddPicture(const std::string& path)
    {
        rows.InsertRecordRow(RecordKind::JpegPicture, 2000, path, 0, "", DefaultStamp(), -1);
    }
    // The packed stamps of the picture rows, in row order.
    std::vector<std::uint32_t> Stamps() const
    {
        // Rows of other kinds are left out, so an index here equals the row number only while the
        // table holds nothing but pictures.
        std::vector<std::uint32_t> stamps;
        for (int row = 0; row < rows.GetRecordCount(); ++row) {
            if (IsPictureKind(rows.GetRowKind(row)))
                stamps.push_back(rows.GetRowStamp(row));
        }
        return stamps;
    }
};

// Keeps every progress line and counts the wait cursor and focus requests.
class RecordingFeedback : public PublishFeedback {
public:
    std::vector<std::string> progress;
    // Returns to 0 once each begin has had its end; a test reads it after the run.
    int waiting = 0;
    std::vector<RemoteField> focused; // the fields failures concerned, in order
    std::vector<TransferProgress> transfers;
    std::function<void(const TransferProgress&)> onTransfer; // called with each one
    std::function<void(const std::string&)> onProgress;      // called with each progress line

    void SetProgressText(const std::string& text) override
    {
        progress.push_back(text);
        if (onProgress)
            onProgress(text);
    }
    void BeginWaitCursor() override { ++waiting; }
    void EndWaitCursor() override { --waiting; }
    void FocusField(RemoteField field) override { focused.push_back(field); }
    void ShowTransferProgress(const TransferProgress& progress) override
    {
        // Recorded before the callback runs, so a callback can already find its own entry at the
        // back.
        transfers.push_back(progress);
        if (onTransfer)
            onTransfer(progress);
    }

    bool Showed(const std::string& line) const
    {
        for (const std::string& text : progress) {
            if (text == line)
                return true;
        }
        return false;
    }
};
