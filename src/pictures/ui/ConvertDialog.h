#pragma once

#include "base/EditorSettings.h"
#include "pictures/JpegConversion.h"

#include <QDialog>

#include <memory>
#include <string>

class Job;

class Profile;
class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QSpinBox;
class UserPrompt;

// Convert Picture: a Windows bitmap into a JPEG file at a quality level 0 to
// 12, in colour or grey. OK is enabled only while the source can be read;
// each new source is read as a job (its size shown, a target proposed, or
// why it cannot be read shown under it), and the conversion runs as a job
// too, under a busy indicator. A conversion that fails shows why and
// keeps the dialog open.
class ConvertDialog : public QDialog {
    Q_OBJECT

public:
    // Bitmap sources the file dialog offers; JPEG targets.
    static constexpr const char* kSourcePurpose = FilePurpose::kSourceImage;
    static constexpr const char* kTargetPurpose = FilePurpose::kTargetImage;

    ConvertDialog(Profile& profile, const ConvertSettings& settings, UserPrompt& prompt, QWidget* parent = nullptr);
    ~ConvertDialog() override;

    ConvertSettings Settings() const;
    // Puts a path into the source field, which reads it.
    void SetSource(const QString& path);
    // True while a source is read or a conversion runs.
    bool IsBusy() const { return m_reading || m_converting; }

    struct SourceSize {
        bool readable = false;
        int width = 0;
        int height = 0;
        std::string problem; // why the source cannot be read
    };
    struct Outcome {
        bool written = false;
        std::string readError;  // the bitmap reader's status when the source could not be read
        std::string writeError; // why the JPEG file could not be written, shown at the end
    };

    // OK: the conversion starts.
    void accept() override;
    // Cancel waits while a conversion writes its file.
    void reject() override;

private:
    void CreateWidgets(const ConvertSettings& settings);
    void OnSourceChanged();
    void OnSourceRead(const SourceSize& size);
    void OnConverted(const Outcome& outcome);
    void BrowseSource();
    void BrowseTarget();
    QString ProposedTarget(const QString& source) const;
    void SetConverting(bool converting);

    Profile& m_profile;
    UserPrompt& m_prompt;
    std::shared_ptr<Job> m_read; // of the current source
    std::shared_ptr<Job> m_conversion;
    bool m_reading = false;
    bool m_converting = false;

    QLineEdit* m_source = nullptr;
    QLabel* m_problem = nullptr;
    QLineEdit* m_width = nullptr;
    QLineEdit* m_height = nullptr;
    QLineEdit* m_target = nullptr;
    QSpinBox* m_quality = nullptr;
    QCheckBox* m_colour = nullptr;
    QProgressBar* m_busy = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
    QWidget* m_browseSource = nullptr;
    QWidget* m_browseTarget = nullptr;
};

// Convert from the Tools menu or for a bitmap the user tried to insert: the
// dialog with the quality level and colour choice of the last use ("Conv"),
// which it keeps after OK, and the source filled in when one is given.
// True when a JPEG was written.
bool RunConvertDialog(Profile& profile, UserPrompt& prompt, QWidget* parent, const QString& source = QString());
