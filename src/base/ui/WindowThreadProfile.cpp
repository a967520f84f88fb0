/*
 * Lets a worker use a profile by running each read and write on the thread that built this object.
 * The caller is blocked until the call has run, which is why the lambdas may capture locals and
 * arguments by reference.
 */
#include "base/ui/WindowThreadProfile.h"

#include <QCoreApplication>
#include <QMetaObject>

// The application object receives the queued call, so this object must be built on the thread that
// owns it. A blocking call queued to the caller's own thread would deadlock, hence the direct call
// there.
template <typename Call> void WindowThreadProfile::OnWindowThread(Call call) const
{
    if (QThread::currentThread() == m_windowThread)
        call();
    else
        QMetaObject::invokeMethod(QCoreApplication::instance(), call, Qt::BlockingQueuedConnection);
}

int WindowThreadProfile::GetProfileInt(const std::string& section, const std::string& key, int defaultValue) const
{
    int value = defaultValue;
    OnWindowThread([&] { value = m_profile.GetProfileInt(section, key, defaultValue); });
    return value;
}

std::string WindowThreadProfile::GetProfileString(const std::string& section, const std::string& key,
                                                  const std::string& defaultValue) const
{
    std::string value = defaultValue;
    OnWindowThread([&] { value = m_profile.GetProfileString(section, key, defaultValue); });
    return value;
}

void WindowThreadProfile::WriteProfileInt(const std::string& section, const std::string& key, int value)
{
    OnWindowThread([&] { m_profile.WriteProfileInt(section, key, value); });
}

void WindowThreadProfile::WriteProfileString(const std::string& section, const std::string& key,
                                             const std::string& value)
{
    OnWindowThread([&] { m_profile.WriteProfileString(section, key, value); });
}
