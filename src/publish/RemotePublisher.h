#pragma once

#include "base/Result.h"
#include "publish/PublishFeedback.h"
#include "publish/RemotePublishData.h"
#include "publish/RemoteRunOrder.h"
#include "publish/TransferLimits.h"
#include "script/ScriptSettings.h"

#include <string>

class CancelFlag;
class Profile;
class RecordRows;
class RememberedPasswords;
class RemoteDocument;
class UserPrompt;

// Publish Remotely: Prepare writes the script into a temporary file and
// collects the pictures, OnOK runs one transfer for each press of the
// dialog's OK, and Finish does what follows the dialog (the local script,
// the new stamps, the metafile).
class CRemotePublisher {
public:
    CRemotePublisher(RemoteDocument& document, Profile& profile, UserPrompt& prompt, PublishFeedback& feedback,
                     RememberedPasswords& passwords);
    // The temporary script and page files go with the publisher, whether
    // or not Finish ran.
    ~CRemotePublisher();
    CRemotePublisher(const CRemotePublisher&) = delete;
    CRemotePublisher& operator=(const CRemotePublisher&) = delete;

    void SetLimits(const TransferLimits& limits) { m_limits = limits; }
    // Checked between the requests of an OnOK run (and by a transfer in flight);
    // a cancelled run keeps the times of the pictures it sent, as a failed
    // one does, and shows no message.
    void SetCancelFlag(const CancelFlag* cancel) { m_cancel = cancel; }
    bool WasCancelled() const { return m_cancelled; }

    // False when the user stopped at the question about an unreachable picture.
    bool Prepare();
    // Saves the method and the fields (never the password) and runs the
    // transfer; true when the dialog may close with OK. The run's messages
    // are shown through the prompt once it is over.
    bool OnOK(const RemoteFields& fields);
    // OnOK in three steps, for a face that runs the transfer as a job: on
    // the window's thread BeginRun saves the fields and takes the run's
    // copy of what it needs; Transfer runs on any thread and touches
    // nothing but its order, its feedback and the flag; EndRun, on the
    // window's thread, takes the new times and the password in and shows
    // the messages. Its result is OnOK's.
    RemoteRunOrder BeginRun(const RemoteFields& fields);
    static RemoteRunOutcome Transfer(RemoteRunOrder order, PublishFeedback& feedback, const CancelFlag* cancel);
    bool EndRun(RemoteRunOutcome outcome);
    // After the dialog, whatever its result. GetFinishResult says whether the
    // local script (and the metafile) could be written, or what failed.
    void Finish(bool dialogOk);
    const Result& GetFinishResult() const { return m_finishResult; }
    // For a face without a dialog to try again in (the command line): after
    // a failed or cancelled run, the pictures that were sent keep their new
    // stamps in the rows, so the next run sends only the rest.
    void KeepSentStamps();

    // Where a browser finds what the last successful OK sent:
    // http://server/dir/project/index.html, or the script without the page.
    std::string GetPageAddress() const;

    RemotePublishData& GetData() { return m_data; }
    const RemotePublishData& GetData() const { return m_data; }

    // The title up to its last "."; "script" when that leaves no name or
    // only "." or "..".
    static std::string GetProjectName(const std::string& title);
    // Every picture row whose reference is one of the paths gets its time.
    static void WriteStampsBack(const RemotePublishData& data, RecordRows& rows);
    // "/" + each non-empty segment followed by "/": "" becomes "/".
    static std::string NormalizeDirectory(const std::string& directory);
    // server + directory + name + "/" + name + ".rp", from the method's
    // profile values, each path segment percent-encoded.
    static std::string GetRemoteAddress(const Profile& profile, const std::string& name);

private:
    void WriteTemporaryScript();
    // index.html, embedding the script just written, and realpix.js, as
    // temporary files in folder.
    void WritePageFiles(const std::string& folder);
    void RemoveTemporaryFiles();
    Result SaveScriptToPublishedPath();
    Result WriteRemoteMetafile();

    RemoteDocument& m_document;
    Profile& m_profile;
    UserPrompt& m_prompt;
    PublishFeedback& m_feedback;
    RememberedPasswords& m_passwords;
    ScriptSettings m_settings;
    TransferLimits m_limits;
    const CancelFlag* m_cancel = nullptr;
    bool m_cancelled = false;
    RemotePublishData m_data;
    RemoteFields m_lastFields; // of the last OK
    bool m_pageSent = false;   // the last OK sent the web page too
    std::string m_scriptText;  // what the temporary file holds
    Result m_finishResult = Result::Ok();
};
