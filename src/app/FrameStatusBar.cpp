#include "app/FrameStatusBar.h"

#include "base/ui/CoreText.h"

#include "model/TimeValues.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>

#include <algorithm>

namespace {

const QString kReady = QStringLiteral("Ready");

// The lock keys' bits in the key events' native modifiers under X11 (the
// Lock and Mod2 masks). Wayland and the others tell nothing, and the panes
// stay blank there. The offscreen platform adds no native modifiers of its
// own, so it reads them as X11 does and the panes can be checked there.
constexpr quint32 kX11CapsLock = 0x02;
constexpr quint32 kX11NumLock = 0x10;

// "Length m:ss.t", the tenths truncated as the list truncates them.
QString FormatLength(int ms)
{
    const long long tenths = std::max(ms, 0) / 100;
    return QStringLiteral("Length %1:%2.%3")
        .arg(tenths / 600)
        .arg(tenths / 10 % 60, 2, 10, QLatin1Char('0'))
        .arg(tenths % 10);
}

} // namespace

CFrameStatusBar::CFrameStatusBar(QWidget* parent) : QStatusBar(parent)
{
    m_record = AddPane(QStringLiteral("Rec 000"));
    m_startTime = AddPane(QStringLiteral("0000.0"));
    m_length = AddPane(QStringLiteral("Length 00:00.0"));
    m_caps = AddPane(QStringLiteral("CAP"));
    m_num = AddPane(QStringLiteral("NUM"));
    m_startTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_length->setText(FormatLength(0));
    showMessage(kReady);
    // Back to "Ready" when a prompt is taken away.
    connect(this, &QStatusBar::messageChanged, this, [this](const QString& text) {
        if (text.isEmpty())
            showMessage(kReady);
    });
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb") || platform == QLatin1String("offscreen"))
        qApp->installEventFilter(this);
}

CFrameStatusBar::~CFrameStatusBar()
{
    qApp->removeEventFilter(this);
}

QLabel* CFrameStatusBar::AddPane(const QString& sizingText)
{
    auto* pane = new QLabel(this);
    pane->setFrameShape(QFrame::Panel);
    pane->setFrameShadow(QFrame::Sunken);
    pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(sizingText) + 2 * pane->frameWidth() + 8);
    pane->setAlignment(Qt::AlignCenter);
    addPermanentWidget(pane);
    return pane;
}

void CFrameStatusBar::ShowCurrentRow(int row, bool isEndMark, int startMs)
{
    if (row < 0)
        return;
    m_record->setText(isEndMark ? QStringLiteral("End") : QStringLiteral("Rec %1").arg(row + 1));
    m_startTime->setText(FromCoreText(FormatDurationText(startMs)));
}

void CFrameStatusBar::ShowLength(int totalMs)
{
    m_length->setText(FormatLength(totalMs));
}

QString CFrameStatusBar::LengthText() const
{
    return m_length->text();
}

QString CFrameStatusBar::RecordText() const
{
    return m_record->text();
}

QString CFrameStatusBar::StartTimeText() const
{
    return m_startTime->text();
}

QString CFrameStatusBar::CapsText() const
{
    return m_caps->text();
}

QString CFrameStatusBar::NumText() const
{
    return m_num->text();
}

bool CFrameStatusBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        ShowLockKeys(static_cast<QKeyEvent*>(event)->nativeModifiers());
    return QStatusBar::eventFilter(watched, event);
}

void CFrameStatusBar::ShowLockKeys(quint32 nativeModifiers)
{
    m_caps->setText(nativeModifiers & kX11CapsLock ? QStringLiteral("CAP") : QString());
    m_num->setText(nativeModifiers & kX11NumLock ? QStringLiteral("NUM") : QString());
}
