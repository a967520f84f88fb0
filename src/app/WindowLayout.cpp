#include "app/WindowLayout.h"

#include "base/Profile.h"

#include <QByteArray>
#include <QMainWindow>
#include <QScreen>

namespace {

constexpr const char* kSection = "Dock";
const QSize kFirstSize(840, 600); // without a screen to measure

QByteArray ReadBytes(const Profile& profile, const char* key)
{
    // The layout is kept as base64 text: bytes, not core text.
    return QByteArray::fromBase64(QByteArray::fromStdString(profile.GetProfileString(kSection, key, "")));
}

} // namespace

WindowLayout::WindowLayout(QMainWindow& window, QWidget& statusBar, Profile& profile)
    : m_window(window), m_statusBar(statusBar), m_profile(profile)
{
}

void WindowLayout::Restore()
{
    const QByteArray geometry = ReadBytes(m_profile, "Geometry");
    if (geometry.isEmpty() || !m_window.restoreGeometry(geometry))
        PlaceFirstTime();
    const QByteArray state = ReadBytes(m_profile, "State");
    if (!state.isEmpty())
        m_window.restoreState(state);
    m_statusBar.setVisible(m_profile.GetProfileInt(kSection, "StatusBar", 1) != 0);
}

// The first time: two thirds of the screen's free area each way, centred.
void WindowLayout::PlaceFirstTime()
{
    const QScreen* screen = m_window.screen();
    if (screen == nullptr) {
        m_window.resize(kFirstSize);
        return;
    }
    const QRect free = screen->availableGeometry();
    const QSize size(free.width() * 2 / 3, free.height() * 2 / 3);
    m_window.resize(size);
    m_window.move(free.center() - QPoint(size.width() / 2, size.height() / 2));
}

void WindowLayout::Save()
{
    m_profile.WriteProfileString(kSection, "State", m_window.saveState().toBase64().toStdString());
    m_profile.WriteProfileString(kSection, "Geometry", m_window.saveGeometry().toBase64().toStdString());
    m_profile.WriteProfileInt(kSection, "StatusBar", m_statusBar.isVisibleTo(&m_window) ? 1 : 0);
}
