#pragma once

#include <QObject>

class CCommandTable;
class Profile;
class QWidget;

// Convert: the Convert Picture dialog, opened with the quality level and
// colour choice of the last use ("Conv"), which it keeps after each OK.
class ConvertCommand : public QObject {
    Q_OBJECT

public:
    ConvertCommand(Profile& profile, QWidget* window);

    void Convert();

private:
    Profile& m_profile;
    QWidget* m_window;
};

void ConnectConvertCommand(const CCommandTable& table, ConvertCommand& command);
