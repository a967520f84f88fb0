#pragma once

class Profile;
class QMainWindow;
class QWidget;

// The main window's size and place, its toolbars' layout and whether the
// status bar shows, kept in the profile under "Dock" between runs.
class WindowLayout {
public:
    WindowLayout(QMainWindow& window, QWidget& statusBar, Profile& profile);

    // At start-up; a first run opens at two thirds of the screen, centred.
    void Restore();
    // When the window closes.
    void Save();

private:
    void PlaceFirstTime();

    QMainWindow& m_window;
    QWidget& m_statusBar;
    Profile& m_profile;
};
