#pragma once

#include "base/Profile.h"

#include <QThread>

// A profile a worker thread may use: every call is made on the window's
// thread (where the profile is used otherwise), waiting for its answer. A
// window's thread that waits for such a worker keeps handling its queued
// calls meanwhile (as RemotePublishDialog does), or both would wait forever.
class WindowThreadProfile : public Profile {
public:
    explicit WindowThreadProfile(Profile& profile) : m_profile(profile), m_windowThread(QThread::currentThread()) {}

    int GetProfileInt(const std::string& section, const std::string& key, int defaultValue) const override;
    std::string GetProfileString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const override;
    void WriteProfileInt(const std::string& section, const std::string& key, int value) override;
    void WriteProfileString(const std::string& section, const std::string& key, const std::string& value) override;

private:
    template <typename Call> void OnWindowThread(Call call) const;

    Profile& m_profile;
    QThread* m_windowThread;
};
