#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <string>

class Profile;
class QFileDialog;
class QWidget;

// The one file dialog of the program. For each purpose ("SrcImg",
// "InsertPict", ...) it remembers in the profile ("Settings") the folder the
// user last chose a file in, the file type last selected and the last file's
// name, so the next dialog for that purpose opens where the user left off.
// The generic purpose "File" serves dialogs whose own purpose has nothing
// stored yet. A dialog object serves one choice:
//
//     CProfileFileDialog dialog(profile, true, "", "", filter, parent);
//     dialog.title = "Select Source File";
//     dialog.LoadFolderSettings("SrcImg");
//     if (dialog.DoModal() == QDialog::Accepted) {
//         dialog.SaveFolderSettings("SrcImg");
//         Use(dialog.GetPathName());
//     }
class CProfileFileDialog {
public:
    // filter in Qt's form: "Pictures (*.jpg *.png);;All files (*)". An open
    // dialog accepts only an existing file.
    CProfileFileDialog(Profile& profile, bool open, const QString& defaultExtension, const QString& fileName,
                       const QString& filter, QWidget* parent = nullptr);
    virtual ~CProfileFileDialog() = default;

    QString title;              // empty keeps the dialog's own caption
    QString folder;             // where the dialog opens; after OK the chosen file's folder
    QString lastName;           // name of the file chosen last time for the purpose
    int filterIndex = 0;        // 1-based file type, its place in the filter list; 0 shows the initial one
    int initialFilterIndex = 1; // the type shown while none (or one out of range) is stored
    bool multiple = false;      // an open dialog lets several files be chosen at once

    // True when a folder was stored for the purpose.
    bool LoadFolderSettings(const std::string& purpose);
    void SaveFolderSettings(const std::string& purpose);

    // QDialog::Accepted or Rejected; Cancel stores nothing. A queued test
    // answer is taken before any dialog shows (an empty one is Cancel).
    int DoModal();
    // The (first) chosen file; with multiple, every chosen file in order.
    QString GetPathName() const { return m_paths.value(0); }
    QStringList GetPathNames() const { return m_paths; }

protected:
    // Whether the chosen file may end the dialog; a refused choice shows the
    // dialog again.
    virtual bool AcceptFile(const QString& path);
    QWidget* Parent() const;

private:
    // One showing of the dialog (made on first use): the chosen path, or
    // empty on Cancel.
    QStringList Choose(std::unique_ptr<QFileDialog>& dialog);
    // A queued test answer, if any: a list (with multiple) or one path.
    std::optional<QStringList> TakeAnswer() const;
    bool AcceptFiles(const QStringList& paths);
    std::unique_ptr<QFileDialog> MakeDialog() const;
    // The file name field's text from the last name: no extension, no folder.
    QString InitialName() const;
    QStringList Filters() const;
    int FilterCount() const;

    Profile& m_profile;
    bool m_open;
    QString m_defaultExtension;
    QString m_fileName;
    QString m_filter;
    QWidget* m_parent;
    QStringList m_paths;
};
