/*
 * Carries the window's geometry, toolbar state and status bar flag to and from the profile,
 * Restore reading back the values that Save wrote. Restore settles the window's size before it
 * lays out the toolbars, and turns to PlaceFirstTime when no usable geometry is stored.
 */
#include "app/WindowLayout.h"

#include "base/EditorSettings.h"

#include <QByteArray>
#include <QMainWindow>
#include <QScreen>

namespace {

const QSize kFirstSize(840, 600); // without a screen to measure

QByteArray ReadBytes(const Profile& profile, std::string EditorSettings::*member)
{
    // The layout is kept as base64 text: bytes, not core text.
    return QByteArray::fromBase64(QByteArray::fromStdString(LoadSetting(profile, kEditorKeys, member)));
}

} // namespace

WindowLayout::WindowLayout(QMainWindow& window, QWidget& statusBar, Profile& profile)
    : m_window(window), m_statusBar(statusBar), m_profile(profile)
{
}

void WindowLayout::Restore()
{
    const QByteArray geometry = ReadBytes(m_profile, &EditorSettings::dockGeometry);
    // Geometry that Qt cannot read counts as none, so a damaged profile opens like a first run.
    if (geometry.isEmpty() || !m_window.restoreGeometry(geometry))
        PlaceFirstTime();
    const QByteArray state = ReadBytes(m_profile, &EditorSettings::dockState);
    if (!state.isEmpty())
        m_window.restoreState(state);
    m_statusBar.setVisible(LoadSetting(m_profile, kEditorKeys, &EditorSettings::statusBar) != 0);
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
    // Multiplying comes first, as 2 / 3 alone is 0 in integers: a free area of 1920 x 1040 gives
    // 1280 x 693.
    const QSize size(free.width() * 2 / 3, free.height() * 2 / 3);
    m_window.resize(size);
    m_window.move(free.center() - QPoint(size.width() / 2, size.height() / 2));
}

void WindowLayout::Save()
{
    SaveSetting(m_profile, kEditorKeys, &EditorSettings::dockState, m_window.saveState().toBase64().toStdString());
    SaveSetting(m_profile, kEditorKeys, &EditorSettings::dockGeometry,
                m_window.saveGeometry().toBase64().toStdString());
    // isVisibleTo tells whether the bar would show if the window did, so a window already hidden
    // does not store 0.
    SaveSetting(m_profile, kEditorKeys, &EditorSettings::statusBar, m_statusBar.isVisibleTo(&m_window) ? 1 : 0);
}
