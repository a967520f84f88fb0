/*
 * Keeps a docked picture of the presentation in step with the rows. Row changes and showing the
 * pane call ScheduleUpdate, which posts one Update; that stops playing, loads the script if it
 * changed and requests the frame at the current record's start. Playing is a ticker that requests
 * the frame for the elapsed time until m_duration is reached. Requests go through RequestFrame,
 * which also emits timeShown, and finished frames reach the display by signal.
 */
#include "app/PreviewPane.h"

#include "app/CurrentScript.h"
#include "editor/RowChangeWatcher.h"
#include "model/SlidewrightDoc.h"
#include "preview/PreviewClip.h"
#include "preview/ui/FrameRequests.h"
#include "preview/ui/PreviewDisplay.h"

#include <QAction>
#include <QBoxLayout>
#include <QToolButton>

#include <algorithm>

namespace {

// About twenty-five frames a second: the pane is small.
constexpr int kTickMs = 40;

} // namespace

CPreviewPane::CPreviewPane(CSlidewrightDoc& document, const Profile& profile, QWidget* parent)
    : QDockWidget(tr("Preview"), parent), m_document(document), m_profile(profile)
{
    setObjectName(QStringLiteral("previewPane"));
    m_frames = new FrameRequests(this);

    auto* body = new QWidget(this);
    m_display = new PreviewDisplay(body);
    m_display->setMinimumSize(160, 120);
    connect(m_display, &PreviewDisplay::DoubleClicked, this, &CPreviewPane::previewRequested);
    connect(m_frames, &FrameRequests::Rendered, m_display, &PreviewDisplay::SetFrame);
    m_play = new QAction(tr("Play"), this);
    m_play->setObjectName(QStringLiteral("previewPanePlay"));
    m_play->setCheckable(true);
    m_play->setStatusTip(tr("Plays the presentation in the pane from the selected record"));
    // triggered comes from the user and not from setChecked, so SetPlaying can set the button
    // without calling itself. toggled comes with every change of state, so the text is right also
    // when playing ends by itself.
    connect(m_play, &QAction::triggered, this, &CPreviewPane::SetPlaying);
    connect(m_play, &QAction::toggled, this,
            [this](bool playing) { m_play->setText(playing ? tr("Stop") : tr("Play")); });
    auto* button = new QToolButton(body);
    button->setDefaultAction(m_play);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_display, 1);
    layout->addWidget(button, 0, Qt::AlignLeft);
    setWidget(body);

    m_ticker.setInterval(kTickMs);
    connect(&m_ticker, &QTimer::timeout, this, &CPreviewPane::Tick);
    m_rowsWatcher = std::make_unique<RowChangeWatcher>(document.GetRows(), [this] { ScheduleUpdate(); });
    ScheduleUpdate();
}

CPreviewPane::~CPreviewPane()
{
    // Goes first, so no row change can call ScheduleUpdate while the rest of the pane is taken
    // down.
    m_rowsWatcher.reset();
}

void CPreviewPane::showEvent(QShowEvent* event)
{
    // Needed because Update does nothing while the pane is hidden, so the edits made meanwhile are
    // still to be drawn.
    ScheduleUpdate();
    QDockWidget::showEvent(event);
}

// A paste or Delete All changes many rows at once: one update follows,
// when the event loop turns.
void CPreviewPane::ScheduleUpdate()
{
    if (m_updateScheduled)
        return;
    m_updateScheduled = true;
    QTimer::singleShot(0, this, &CPreviewPane::Update);
}

// A closed pane does no work; it catches up when shown again.
void CPreviewPane::Update()
{
    m_updateScheduled = false;
    if (isHidden())
        return;
    // Stopped before the script changes; the ticker would otherwise run on from the old start
    // against the new duration.
    SetPlaying(false);
    if (!LoadScript()) {
        // There is no frame to request without a script, so the display gets a null image directly
        // and timeShown is not emitted.
        m_display->SetFrame(QImage(), -1);
        return;
    }
    const RecordRows& rows = m_document.GetRows();
    RequestFrame(rows.GetStartTime(std::max(rows.GetCurrentRow(), 0)));
}

// The worker gets the rows' script when it changed; false when the rows
// make none (no records).
bool CPreviewPane::LoadScript()
{
    const QByteArray script = CurrentScript(m_document, m_profile);
    // m_script also holds a script that failed to open, so equal text alone does not prove that a
    // clip is loaded.
    if (m_frames->HasClip() && script == m_script)
        return true;
    auto clip = std::make_unique<PreviewClip>();
    m_script = script;
    if (!clip->OpenText(script, ScriptFolder(m_document))) {
        m_frames->Forget();
        return false;
    }
    // Read before the next line moves the clip away.
    m_duration = clip->GetTimeline().head.duration;
    m_frames->SetClip(std::shared_ptr<const PreviewClip>(std::move(clip)));
    return true;
}

void CPreviewPane::SetPlaying(bool playing)
{
    // A click has already checked the action; without a clip this unchecks it again and nothing
    // plays.
    m_play->setChecked(playing && m_frames->HasClip());
    if (!m_play->isChecked()) {
        m_ticker.stop();
        return;
    }
    const RecordRows& rows = m_document.GetRows();
    m_playStart = rows.GetStartTime(std::max(rows.GetCurrentRow(), 0));
    // A record that starts at or past the end plays from the beginning: with a duration of 5000, a
    // start of 5000 becomes 0.
    if (m_playStart >= m_duration)
        m_playStart = 0;
    m_clock.start();
    m_ticker.start();
    RequestFrame(m_playStart);
}

void CPreviewPane::Tick()
{
    // The time comes from the clock and not from counting ticks, so late ticks skip frames instead
    // of slowing the playing. A start of 2000 with 130 ms elapsed asks for 2130.
    const qint64 now = m_playStart + m_clock.elapsed();
    if (now >= m_duration) {
        // This resets the button's text through toggled but does not call SetPlaying, so the
        // ticker is stopped here as well.
        m_play->setChecked(false);
        m_ticker.stop();
        RequestFrame(m_duration);
        return;
    }
    RequestFrame(int(now));
}

void CPreviewPane::ShowTime(int ms)
{
    if (isHidden())
        return;
    SetPlaying(false);
    // Loaded first because an update may still be waiting, and the clamp needs the current
    // duration: with 5000, a request for 7000 shows 5000.
    if (LoadScript())
        RequestFrame(std::clamp(ms, 0, m_duration));
}

void CPreviewPane::RequestFrame(int ms)
{
    m_frames->Request(ms);
    emit timeShown(ms);
}
