/*
 * Turns the insert and edit commands into steps of the edit history. Insertions make records from
 * a fixed kind, a picture file or a picked colour; EditRecord chooses a dialog by the current
 * row's kind, and the dialog's answers are written over a copy of that row's record. Both ways ask
 * Admits before they push, so a refused change leaves the rows and the history as they were.
 * ConnectInsertCommands binds each action to its method, with the kind fixed at that point for
 * colours and effects.
 */
#include "editor/InsertCommands.h"

#include "base/EditorSettings.h"
#include "base/ui/CoreText.h"
#include "base/ui/MessageBoxPrompt.h"
#include "base/ui/UiHooks.h"
#include "editor/AnimateDialog.h"
#include "editor/ColorRecordDialog.h"
#include "editor/CommandTable.h"
#include "editor/EditHistory.h"
#include "editor/FadeDialog.h"
#include "editor/PictureRecordDialog.h"
#include "editor/WipeDialog.h"
#include "editor/edits/InsertRecordsEdit.h"
#include "editor/edits/ReplaceRecordEdit.h"
#include "model/RecordKind.h"
#include "model/RecordLimits.h"
#include "model/RecordRows.h"
#include "model/TimeStamp.h"
#include "model/ui/ColorPicker.h"
#include "pictures/ui/ConvertDialog.h"
#include "pictures/ui/PictureFileDialog.h"
#include "script/DurationSettings.h"
#include "script/PictureRecords.h"

#include <QAction>

#include <utility>
#include <vector>

namespace {

constexpr const char* kUnknownTypeMessage = "Sorry, Slidewright cannot\nhandle the current file type.";

// The palette colour commands and the kind each inserts.
constexpr std::pair<int, int> kColorCommands[] = {
    {Command::InsertBlack, 5},  {Command::InsertWhite, 6}, {Command::InsertGray, 7},    {Command::InsertSilver, 8},
    {Command::InsertMaroon, 9}, {Command::InsertRed, 10},  {Command::InsertOlive, 11},  {Command::InsertYellow, 12},
    {Command::InsertGreen, 13}, {Command::InsertLime, 14}, {Command::InsertTeal, 15},   {Command::InsertAqua, 16},
    {Command::InsertNavy, 17},  {Command::InsertBlue, 18}, {Command::InsertPurple, 19}, {Command::InsertFuchsia, 20},
};

// The effect commands and the kind each inserts.
constexpr std::pair<int, int> kEffectCommands[] = {
    {Command::InsertFadeIn, RecordKind::FadeIn},       {Command::InsertFadeOut, RecordKind::FadeOut},
    {Command::InsertCrossFade, RecordKind::CrossFade}, {Command::InsertWipeRight, RecordKind::WipeRight},
    {Command::InsertWipeLeft, RecordKind::WipeLeft},   {Command::InsertWipeUp, RecordKind::WipeUp},
    {Command::InsertWipeDown, RecordKind::WipeDown},   {Command::InsertPushRight, RecordKind::PushRight},
    {Command::InsertPushLeft, RecordKind::PushLeft},   {Command::InsertPushUp, RecordKind::PushUp},
    {Command::InsertPushDown, RecordKind::PushDown},   {Command::InsertAnimate, RecordKind::Animate},
};

// "Insert Fade In", "Insert Color 'red'": the step's name in Undo and Redo.
QString InsertText(int kind)
{
    // The label is trimmed so that any spaces around it do not end up in the menu text.
    return QStringLiteral("Insert ") + QString::fromLatin1(GetKindLabel(kind)).trimmed();
}

// An id without an action in the table is passed over and the others still get connected. Making
// commands the context object ends the connection when it is destroyed, which the handlers need
// because they capture it by reference.
template <typename Handler> void Connect(const CCommandTable& table, int id, CInsertCommands& commands, Handler handler)
{
    if (QAction* action = table.Action(id))
        QObject::connect(action, &QAction::triggered, &commands, handler);
}

} // namespace

// The last custom colour is read from the settings once, here; InsertCustomColor then updates the
// member and the stored setting together.
CInsertCommands::CInsertCommands(RecordRows& rows, EditHistory& history, Profile& profile, QWidget* dialogParent)
    : m_rows(rows), m_history(history), m_profile(profile), m_dialogParent(dialogParent),
      m_lastCustomColor(LoadSetting(profile, kEditorKeys, &EditorSettings::lastCustomColor))
{
}

int CInsertCommands::DefaultDuration(int kind) const
{
    // The settings are loaded on each call, so a changed default holds from the next insertion on.
    return GetDefaultDuration(LoadDurationSettings(m_profile), kind);
}

void CInsertCommands::InsertPicture()
{
    CPictureFileDialog dialog(m_profile, true, QString(), QString(), PictureFileFilter(), m_dialogParent);
    dialog.title = tr("Insert Picture");
    dialog.multiple = true;
    dialog.offerConversion = true;
    dialog.LoadFolderSettings(FilePurpose::kInsertPicture);
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    // Saved on OK, before the files are looked at, so the folder settings are kept even when a
    // file is refused below.
    dialog.SaveFolderSettings(FilePurpose::kInsertPicture);
    // A bitmap the user chose to convert opens Convert with it; the JPEG it
    // makes is inserted like any other picture, later.
    if (const QString bitmap = dialog.GetBitmapToConvert(); !bitmap.isEmpty()) {
        CMessageBoxPrompt prompt(m_dialogParent);
        RunConvertDialog(m_profile, prompt, m_dialogParent, bitmap);
        return;
    }
    // Several files go in, in the order chosen, as one step; when one of them
    // is of no kind the list takes, none goes in.
    std::vector<CRealPixRecord> records;
    for (const QString& chosen : dialog.GetPathNames()) {
        const std::string path = ToCoreText(chosen);
        const int kind = PictureKindOf(path);
        // Kind 0 means the file is no picture the list takes. Nothing has been pushed yet, so
        // returning simply drops the records gathered so far.
        if (kind == 0) {
            CMessageBoxPrompt(m_dialogParent).Show(QMessageBox::Critical, kUnknownTypeMessage, QMessageBox::Ok);
            return;
        }
        records.push_back(MakePictureRecord(kind, DefaultDuration(kind), path));
    }
    // A single picture goes through Insert, which names the step after the record's kind; the
    // counted text, such as "Insert 3 Pictures", is for several.
    if (records.size() == 1) {
        Insert(records.front());
        return;
    }
    if (!Admits(records))
        return;
    // The text is made ahead of the push because it needs the count: within one call's arguments,
    // size() could be evaluated after records had been moved from.
    const QString text = tr("Insert %1 Pictures").arg(records.size());
    m_history.Push(new InsertRecordsEdit(m_rows, -1, std::move(records), text));
}

// Asks CheckEnteringRecords whether the rows can take the records and shows its reason when they
// cannot. Replace passes the row being replaced, while insertions leave that argument at its
// default. Callers must push nothing on false, as the message has already said that nothing was
// changed.
bool CInsertCommands::Admits(const std::vector<CRealPixRecord>& records, int replaced) const
{
    const Result fits = CheckEnteringRecords(m_rows, records, replaced);
    if (!fits)
        CMessageBoxPrompt(m_dialogParent)
            .Show(QMessageBox::Critical,
                  QStringLiteral("Nothing was changed: %1.").arg(FromCoreText(fits.GetMessage())), QMessageBox::Ok);
    return fits.IsOk();
}

// The common end of the single insertions: one record becomes one step named after its kind, or
// nothing happens when Admits refuses it.
void CInsertCommands::Insert(const CRealPixRecord& record)
{
    if (Admits({record}))
        m_history.Push(new InsertRecordsEdit(m_rows, -1, {record}, InsertText(record.kind)));
}

// The common end of the Edit dialogs. It takes a whole record, not single fields, so callers start
// from a copy of the row's record to keep what their dialog does not show.
void CInsertCommands::Replace(int row, const CRealPixRecord& record)
{
    // Pushed even when nothing changed: OK marks the document modified.
    if (Admits({record}, row))
        m_history.Push(new ReplaceRecordEdit(m_rows, row, record, tr("Edit Record")));
}

void CInsertCommands::InsertColor(int kind)
{
    // CustomColor is the exclusive end of the range, as a custom colour has no named entry to look
    // up. Within it the offset is the index: FirstPaletteColor + 3 reads named colour 3.
    if (kind < RecordKind::FirstPaletteColor || kind >= RecordKind::CustomColor)
        return;
    const NamedColor& color = GetNamedColor(kind - RecordKind::FirstPaletteColor);
    Insert(MakeRecord(kind, DefaultDuration(kind), "", color.value));
}

void CInsertCommands::InsertCustomColor()
{
    CColorPicker picker(m_profile, m_dialogParent);
    picker.caption = tr("Insert Custom Color");
    picker.current = m_lastCustomColor;
    picker.LoadColors();
    if (picker.DoModal() != QDialog::Accepted)
        return;
    // Remembered before the record is checked, so the picker opens with this colour next time even
    // if the insertion is refused.
    m_lastCustomColor = picker.current;
    SaveSetting(m_profile, kEditorKeys, &EditorSettings::lastCustomColor, m_lastCustomColor);
    picker.SaveColors();
    // An index below kPaletteColorCount is a palette colour. It is inserted under its palette
    // kind, giving the same record as the palette command would; other colours keep their value
    // under CustomColor.
    const int index = FindColorValue(picker.current);
    if (index < kPaletteColorCount) {
        InsertColor(RecordKind::FirstPaletteColor + index);
        return;
    }
    Insert(MakeRecord(RecordKind::CustomColor, DefaultDuration(RecordKind::CustomColor), "", picker.current));
}

void CInsertCommands::InsertEffect(int kind)
{
    // Kinds outside FadeIn to Animate are ignored. The new record gets only a kind and a duration
    // here; a link is entered later, through EditFade or EditWipe.
    if (kind < RecordKind::FadeIn || kind > RecordKind::Animate)
        return;
    Insert(MakeRecord(kind, DefaultDuration(kind)));
}

void CInsertCommands::EditRecord()
{
    // The row is read once and handed on, so the edit goes to the row the dialog was opened for. A
    // kind that passes none of the tests opens no dialog. Pushes have no branch of their own,
    // since EditWipe handles them along with wipes.
    const int row = m_rows.GetCurrentRow();
    const int kind = m_rows.GetRowKind(row);
    if (IsColorKind(kind))
        EditColor(row);
    else if (IsPictureKind(kind))
        EditPicture(row);
    else if (IsFadeKind(kind))
        EditFade(row);
    else if (IsWipeKind(kind))
        EditWipe(row);
    else if (IsAnimateKind(kind))
        EditAnimate(row);
}

void CInsertCommands::EditColor(int row)
{
    // The dialog counts colours from 0, so FirstPaletteColor is taken off here and added again to
    // its answer.
    ColorRecordDialog dialog(m_rows.GetRowKind(row) - RecordKind::FirstPaletteColor, m_rows.GetRowDuration(row),
                             m_rows.GetRowValue(row), m_profile, m_dialogParent);
    if (UiHooks::ExecDialog(dialog) != QDialog::Accepted)
        return;
    CRealPixRecord record = m_rows.GetRecord(row);
    // Kind and value are set together, because the dialog can change a palette colour into another
    // one and the two must agree.
    record.kind = RecordKind::FirstPaletteColor + dialog.PaletteIndex();
    record.duration = dialog.Duration();
    record.value = dialog.Color();
    Replace(row, record);
}

void CInsertCommands::EditPicture(int row)
{
    PictureRecordDialog dialog(FromCoreText(m_rows.GetRowReference(row)), m_rows.GetRowDuration(row), m_profile,
                               m_dialogParent);
    if (UiHooks::ExecDialog(dialog) != QDialog::Accepted)
        return;
    const std::string source = ToCoreText(dialog.Source());
    // The file is tested again: it may have changed while the dialog was open.
    // The stamp stays: it is the record's, not the file's.
    CRealPixRecord record = m_rows.GetRecord(row);
    // When the file's kind is not recognised, the record keeps its old kind but still takes the
    // new path and duration.
    if (const int kind = PictureKindOf(source); kind != 0)
        record.kind = kind;
    record.duration = dialog.Duration();
    record.text = source;
    Replace(row, record);
}

void CInsertCommands::EditFade(int row)
{
    // The offset from FadeIn is the dialog's variant: kind 24 opens as variant 2, Cross Fade, and
    // choosing Fade Out, variant 1, stores kind 23.
    FadeDialog dialog(m_rows.GetRowKind(row) - RecordKind::FadeIn, m_rows.GetRowDuration(row),
                      FromCoreText(m_rows.GetRowLink(row)), m_dialogParent);
    if (UiHooks::ExecDialog(dialog) != QDialog::Accepted)
        return;
    CRealPixRecord record = m_rows.GetRecord(row);
    record.kind = RecordKind::FadeIn + dialog.Variant();
    record.duration = dialog.Duration();
    // An effect keeps its link address in the field where a picture keeps its file path.
    record.text = ToCoreText(dialog.Link());
    Replace(row, record);
}

void CInsertCommands::EditWipe(int row)
{
    const int kind = m_rows.GetRowKind(row);
    // Direction and push are split out of the kind here and joined again by MakeWipeKind, so one
    // dialog can turn a wipe into a push and back.
    WipeDialog dialog(GetWipeDirection(kind), IsPushKind(kind), m_rows.GetRowDuration(row),
                      FromCoreText(m_rows.GetRowLink(row)), m_dialogParent);
    if (UiHooks::ExecDialog(dialog) != QDialog::Accepted)
        return;
    CRealPixRecord record = m_rows.GetRecord(row);
    record.kind = MakeWipeKind(dialog.Direction(), dialog.Push());
    record.duration = dialog.Duration();
    record.text = ToCoreText(dialog.Link());
    Replace(row, record);
}

void CInsertCommands::EditAnimate(int row)
{
    AnimateDialog dialog(m_rows.GetRowDuration(row), m_dialogParent);
    if (UiHooks::ExecDialog(dialog) != QDialog::Accepted)
        return;
    // Only the duration can be edited, so everything else in the record comes from this copy.
    CRealPixRecord record = m_rows.GetRecord(row);
    record.duration = dialog.Duration();
    Replace(row, record);
}

void ConnectInsertCommands(const CCommandTable& table, CInsertCommands& commands)
{
    Connect(table, Command::InsertPicture, commands, [&commands] { commands.InsertPicture(); });
    Connect(table, Command::InsertCustomColor, commands, [&commands] { commands.InsertCustomColor(); });
    // Each handler stores its own copy of kind, as the loop variable is gone by the time the
    // action is triggered. Written as kind = kind, the capture also works before C++20, where a
    // structured binding cannot be captured by its bare name.
    for (const auto& [id, kind] : kColorCommands)
        Connect(table, id, commands, [&commands, kind = kind] { commands.InsertColor(kind); });
    for (const auto& [id, kind] : kEffectCommands)
        Connect(table, id, commands, [&commands, kind = kind] { commands.InsertEffect(kind); });
    Connect(table, Command::EditRecord, commands, [&commands] { commands.EditRecord(); });
}
