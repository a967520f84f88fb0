/*
 * Plays a clip by the clock: while playing, the time shown is the start position plus the
 * milliseconds elapsed since, so a late timer tick skips ahead instead of slowing the show. Seek
 * moves the position and restarts that clock, Tick only reads it, and both update the slider, the
 * label and the requested frame. Finished frames reach the display through a signal from
 * FrameRequests. The window's place is read on the first show and written on close or destruction.
 */
#include "preview/ui/PreviewWindow.h"

#include "base/EditorSettings.h"
#include "preview/PreviewClip.h"
#include "preview/reader/RealPixTime.h"
#include "preview/ui/FrameRequests.h"
#include "preview/ui/PreviewDisplay.h"
#include "preview/ui/ScrubBarStyle.h"

#include <QAction>
#include <QBoxLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QSlider>
#include <QStringList>
#include <QToolButton>

namespace {

// About fifty frames a second while playing.
constexpr int kTickMs = 20;
// The scrub bar stays wide enough to aim with, however small the clip.
constexpr int kScrubMinimumWidth = 240;

// "left,top,width,height"; an invalid rectangle when the text is no such thing.
QRect ParseGeometry(const std::string& text)
{
    // The split keeps empty parts, so "10,20,300," still gives four parts and fails at toInt on
    // the last one.
    const QStringList parts = QString::fromStdString(text).split(QLatin1Char(','));
    if (parts.size() != 4)
        return QRect();
    int values[4] = {};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts[i].trimmed().toInt(&ok);
        if (!ok)
            return QRect();
    }
    // Zero or negative sizes pass through here and are turned down by isValid() in IsOnAScreen.
    // Left and top may be negative, as on a monitor to the left of the main one.
    return QRect(values[0], values[1], values[2], values[3]);
}

std::string FormatGeometry(const QRect& rect)
{
    return QStringLiteral("%1,%2,%3,%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height()).toStdString();
}

// A stored place is taken only while some screen still shows its middle.
bool IsOnAScreen(const QRect& rect)
{
    // Validity comes first because the default rectangle of a failed parse has its centre near the
    // origin, which can well lie on a screen.
    return rect.isValid() && QGuiApplication::screenAt(rect.center()) != nullptr;
}

QString TimeText(int ms)
{
    return QString::fromStdString(FormatClockTime(ms));
}

QToolButton* MakeButton(QAction* action, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    // The button takes its text, enabled and checked state from the action, so UpdateActions has
    // to set only the actions.
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

} // namespace

CPreviewWindow::CPreviewWindow(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(tr("Preview"));
    // Needed before CreateLayout, which connects its signal, and before UpdateActions, which asks
    // it for a clip. CreateActions likewise precedes CreateLayout, which uses the actions.
    m_frames = new FrameRequests(this);

    CreateActions();
    CreateLayout();
    m_ticker.setInterval(kTickMs);
    connect(&m_ticker, &QTimer::timeout, this, &CPreviewWindow::Tick);
    UpdateActions();
}

// Only the profile's address is kept, and the destructor may still save through it, so the profile
// must outlive the window.
CPreviewWindow::CPreviewWindow(Profile& profile, QWidget* parent) : CPreviewWindow(parent)
{
    m_profile = &profile;
}

void CPreviewWindow::showEvent(QShowEvent* event)
{
    // Show events come again after hiding, and placing the window anew would undo the user's
    // moves. The flag also tells SaveGeometry that there is a place worth storing.
    if (!m_placed) {
        m_placed = true;
        PlaceOnFirstShow();
    }
    QWidget::showEvent(event);
}

// Where the user left it when that is known and still on a screen;
// otherwise over the middle of the window it belongs to, kept on its screen.
void CPreviewWindow::PlaceOnFirstShow()
{
    const QRect stored =
        m_profile ? ParseGeometry(LoadSetting(*m_profile, kEditorKeys, &EditorSettings::previewGeometry)) : QRect();
    if (IsOnAScreen(stored)) {
        setGeometry(stored);
        return;
    }
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (owner == nullptr)
        return;
    QRect placed(QPoint(), frameGeometry().size());
    placed.moveCenter(owner->frameGeometry().center());
    if (const QScreen* screen = owner->screen()) {
        const QRect room = screen->availableGeometry();
        // QRect::right() is left + width - 1, hence the + 1: in a room from 0 to 1919, a window
        // 800 wide may start at 1120 at most. The outer max wins when the window is larger than
        // the room, so its left and top edges stay visible.
        placed.moveLeft(std::max(room.left(), std::min(placed.left(), room.right() - placed.width() + 1)));
        placed.moveTop(std::max(room.top(), std::min(placed.top(), room.bottom() - placed.height() + 1)));
    }
    move(placed.topLeft());
}

void CPreviewWindow::closeEvent(QCloseEvent* event)
{
    SaveGeometry();
    QWidget::closeEvent(event);
}

void CPreviewWindow::SaveGeometry()
{
    // A window that was never shown must not overwrite the stored place. normalGeometry() gives
    // the rectangle outside full screen or maximized state, so that a later start doesn't open at
    // screen size.
    if (m_profile && m_placed)
        SaveSetting(*m_profile, kEditorKeys, &EditorSettings::previewGeometry, FormatGeometry(normalGeometry()));
}

CPreviewWindow::~CPreviewWindow()
{
    // Closed with the main window, the preview gets no close event of its own.
    if (isVisible())
        SaveGeometry();
}

void CPreviewWindow::CreateActions()
{
    m_play = new QAction(tr("Play"), this);
    m_play->setObjectName(QStringLiteral("previewPlay"));
    m_play->setStatusTip(tr("Plays the slideshow from the scrub bar's time"));
    connect(m_play, &QAction::triggered, this, &CPreviewWindow::Play);
    m_pause = new QAction(tr("Pause"), this);
    m_pause->setObjectName(QStringLiteral("previewPause"));
    m_pause->setStatusTip(tr("Stops at the current time"));
    connect(m_pause, &QAction::triggered, this, &CPreviewWindow::Pause);
    m_loop = new QAction(tr("Loop"), this);
    m_loop->setObjectName(QStringLiteral("previewLoop"));
    m_loop->setCheckable(true);
    m_loop->setStatusTip(tr("Starts again from the beginning at the end"));
    m_fullScreen = new QAction(tr("Full Screen"), this);
    m_fullScreen->setObjectName(QStringLiteral("previewFullScreen"));
    m_fullScreen->setCheckable(true);
    m_fullScreen->setShortcut(QKeySequence(Qt::Key_F11));
    m_fullScreen->setStatusTip(tr("Fills the screen with the slideshow (Esc leaves)"));
    // Connected to triggered, not toggled: UpdateActions calls setChecked, which emits toggled and
    // would switch the mode again.
    connect(m_fullScreen, &QAction::triggered, this, &CPreviewWindow::ToggleFullScreen);
    m_close = new QAction(tr("Close"), this);
    m_close->setObjectName(QStringLiteral("previewClose"));
    m_close->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    m_close->setStatusTip(tr("Closes the preview (Esc too)"));
    connect(m_close, &QAction::triggered, this, &QWidget::close);
    // A shortcut works only once its action belongs to a widget. Close has no button, so this is
    // what makes its shortcut work.
    addActions({m_play, m_pause, m_loop, m_fullScreen, m_close});
}

void CPreviewWindow::CreateLayout()
{
    m_display = new PreviewDisplay(this);
    // Going through the action means that a double click does nothing while the action is
    // disabled, that is, without a clip.
    connect(m_display, &PreviewDisplay::DoubleClicked, m_fullScreen, &QAction::trigger);
    connect(m_frames, &FrameRequests::Rendered, m_display, &PreviewDisplay::SetFrame);
    m_scrub = new QSlider(Qt::Horizontal, this);
    m_scrub->setObjectName(QStringLiteral("previewScrub"));
    m_scrub->setMinimumWidth(kScrubMinimumWidth);
    auto* style = new ScrubBarStyle;
    // setStyle does not take ownership, so the slider is made the parent and deletes the style
    // with itself.
    style->setParent(m_scrub);
    m_scrub->setStyle(style);
    connect(m_scrub, &QSlider::sliderMoved, this, &CPreviewWindow::Seek);
    // Covers keys and page steps as well as the mouse. When actionTriggered is emitted, value() is
    // still the old one and only sliderPosition() has moved.
    connect(m_scrub, &QSlider::actionTriggered, this, [this] { Seek(m_scrub->sliderPosition()); });
    m_time = new QLabel(this);
    m_time->setObjectName(QStringLiteral("previewTime"));

    auto* controls = new QHBoxLayout;
    for (QAction* action : {m_play, m_pause})
        controls->addWidget(MakeButton(action, this));
    controls->addWidget(m_scrub, 1);
    controls->addWidget(m_time);
    for (QAction* action : {m_loop, m_fullScreen})
        controls->addWidget(MakeButton(action, this));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_display, 1);
    layout->addLayout(controls);
}

// Every action's state follows from these facts, here alone.
void CPreviewWindow::UpdateActions()
{
    const bool hasClip = m_frames->HasClip();
    m_play->setEnabled(hasClip && !m_playing);
    m_pause->setEnabled(hasClip && m_playing);
    m_loop->setEnabled(hasClip);
    m_fullScreen->setEnabled(hasClip);
    m_scrub->setEnabled(hasClip);
    // Triggering a checkable action flips its mark by itself, while Esc changes the mode without
    // the action; setting the mark from the window's real state keeps both paths in step.
    m_fullScreen->setChecked(isFullScreen());
}

Result CPreviewWindow::OpenScript(const QString& path)
{
    auto clip = std::make_unique<PreviewClip>();
    // The new clip is opened apart from the current one, so a failure returns before anything in
    // the window has changed.
    if (Result opened = clip->Open(path); !opened)
        return opened;
    SetClip(std::move(clip));
    return Result::Ok();
}

Result CPreviewWindow::OpenScriptText(const QByteArray& script, const QString& baseFolder)
{
    auto clip = std::make_unique<PreviewClip>();
    if (Result opened = clip->OpenText(script, baseFolder); !opened)
        return opened;
    SetClip(std::move(clip));
    return Result::Ok();
}

Result CPreviewWindow::ReloadScriptText(const QByteArray& script, const QString& baseFolder)
{
    const bool playing = m_playing;
    // Read before OpenScriptText, whose SetClip pauses and goes back to 0. While playing, the
    // clock is more recent than m_position, which dates from the last tick: a start of 4000 and
    // 1510 elapsed in a clip of 5000 give 5000.
    const int now = playing ? int(std::min<qint64>(m_playStart + m_clock.elapsed(), m_duration)) : m_position;
    if (Result opened = OpenScriptText(script, baseFolder); !opened)
        return opened;
    // Seek cuts the time to the new length. If that lands on the end, Play starts over from 0.
    Seek(now);
    if (playing)
        Play();
    return Result::Ok();
}

// The duration and range must be set before Seek, which clamps to them, and the clip must reach
// m_frames before Seek asks for a frame and UpdateActions for HasClip.
void CPreviewWindow::SetClip(std::unique_ptr<PreviewClip> clip)
{
    Pause();
    m_duration = clip->GetTimeline().head.duration;
    m_scrub->setRange(0, m_duration);
    // A clip shorter than 10 ms would otherwise get a page step of 0.
    m_scrub->setPageStep(std::max(1, m_duration / 10));
    m_scrub->setSingleStep(100);
    m_frames->SetClip(std::shared_ptr<const PreviewClip>(std::move(clip)));
    Seek(0);
    UpdateActions();
}

void CPreviewWindow::PlayFrom(int milliseconds)
{
    if (!m_frames->HasClip())
        return;
    Seek(milliseconds >= 0 && milliseconds <= m_duration ? milliseconds : 0);
    Play();
}

void CPreviewWindow::Play()
{
    if (!m_frames->HasClip())
        return;
    // At the end there is nothing left to play, so Play rewinds, also when PlayFrom was given
    // exactly the clip's length.
    if (m_position >= m_duration)
        Seek(0);
    m_playing = true;
    m_playStart = m_position;
    m_clock.start();
    m_ticker.start();
    UpdateActions();
}

void CPreviewWindow::Pause()
{
    m_playing = false;
    m_ticker.stop();
    UpdateActions();
}

void CPreviewWindow::Seek(int ms)
{
    // m_position, m_playStart and the clock change together, so a seek while playing goes on from
    // the new time without stopping the ticker.
    m_position = std::clamp(ms, 0, m_duration);
    m_playStart = m_position;
    m_clock.start();
    // With the handle held down, setValue can emit sliderMoved, which is connected to Seek.
    // Blocking keeps the window's own update from coming back as a seek.
    const QSignalBlocker blocker(m_scrub);
    m_scrub->setValue(m_position);
    ShowTime(m_position);
    RequestFrame(m_position);
}

void CPreviewWindow::Tick()
{
    qint64 now = m_playStart + m_clock.elapsed();
    if (now >= m_duration) {
        if (m_loop->isChecked()) {
            // The ticker keeps running and Seek restarts the clock, so the next tick counts from
            // 0.
            Seek(0);
            return;
        }
        // No return here: a tick at 5013 in a clip of 5000 stops playback and still shows the
        // frame at 5000.
        now = m_duration;
        Pause();
    }
    m_position = int(now);
    const QSignalBlocker blocker(m_scrub);
    m_scrub->setValue(m_position);
    ShowTime(m_position);
    RequestFrame(m_position);
}

void CPreviewWindow::RequestFrame(int ms)
{
    m_frames->Request(ms);
}

void CPreviewWindow::ShowTime(int ms)
{
    m_time->setText(TimeText(ms) + QStringLiteral(" / ") + TimeText(m_duration));
}

void CPreviewWindow::ToggleFullScreen()
{
    if (isFullScreen())
        showNormal();
    else
        showFullScreen();
    UpdateActions();
}

void CPreviewWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Esc leaves the full screen first, and closes the window from there.
        if (isFullScreen())
            ToggleFullScreen();
        else
            close();
        return;
    }
    // Triggering a disabled action does nothing, so Space has no effect without a clip.
    if (event->key() == Qt::Key_Space) {
        (m_playing ? m_pause : m_play)->trigger();
        return;
    }
    QWidget::keyPressEvent(event);
}
