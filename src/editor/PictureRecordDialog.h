#pragma once

#include "editor/RecordDialog.h"
#include "script/PictureRecords.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <memory>
#include <string>

class CancelFlag;

class Profile;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The file types offered when choosing a picture.
QString PictureFileFilter();

// Where a picture of the given size is drawn in the preview area: never
// enlarged, scaled down to fit with its aspect kept, centred in the area.
// An empty rectangle when the picture has no size.
QRect ScalePreview(const QSize& picture, const QRect& area);

// Edit Picture Record: the picture file and the duration, with a preview of
// the picture, its type and its properties. OK is enabled only while the
// source names a JPEG, GIF or PNG file. The type tests and the picture are
// read on a worker thread, so a large file never holds up the dialog; OK
// waits for the worker's answer on each new source.
class PictureRecordDialog : public RecordDialog {
    Q_OBJECT

public:
    // The preview rectangle; pictures are drawn inside it.
    static constexpr int kPreviewWidth = 280;
    static constexpr int kPreviewHeight = 200;

    PictureRecordDialog(const QString& source, int duration, Profile& profile, QWidget* parent);
    ~PictureRecordDialog() override;

    QString Source() const { return m_source; }
    // The kind the source's type tests give; 0 for no picture file (and
    // while the worker is still testing it).
    int SourceKind() const { return m_sourceKind; }
    // True while the picture or its properties are being read.
    bool IsLoading() const;
    // Where the loaded picture is drawn, in the preview rectangle's own
    // coordinates; empty without a picture.
    QRect DrawnRect() const;
    bool IsPlaceholderShown() const;

    void accept() override;

    struct Preview {
        QSize natural;
        QImage drawn; // already scaled to the size it is drawn at
        QString info;
        bool isFile = false; // the source names a file
        int kind = 0;        // PictureKindOf the file; 0 for no picture file
        QString problem;     // why a picture file shows no preview
    };

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ReadFields() override;
    void OnSourceChanged();
    void OnPreviewLoaded(Preview preview);
    void OnBrowse();
    void PaintPreview();
    QRect PreviewRect() const;

    Profile& m_profile;
    QWidget* m_previewArea;
    QLabel* m_placeholder;
    QLineEdit* m_sourceBox;
    QPushButton* m_browse;
    QPlainTextEdit* m_properties;
    // Set when the source changes again: the earlier preview is not wanted.
    std::shared_ptr<CancelFlag> m_previewCancel;
    Preview m_preview;
    QString m_source;
    int m_sourceKind = 0;
    bool m_loadingPreview = false;
};
