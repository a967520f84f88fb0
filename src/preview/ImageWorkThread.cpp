#include "preview/ImageWorkThread.h"

#include <QSemaphore>
#include <QThreadPool>

#include <exception>
#include <system_error>
#include <thread>

namespace {

// The pool does not say when it fails to start a thread (the work would
// wait in it for ever), so a thread of our own shows first that one can be made.
bool CanMakeThread(std::string& error)
{
    try {
        std::thread([] {}).join();
        return true;
    } catch (const std::system_error& failure) {
        error = std::string("cannot start a thread to draw on: ") + failure.code().message();
        return false;
    }
}

} // namespace

bool RunImageWork(const std::function<void()>& work, std::string& error)
{
    if (!CanMakeThread(error))
        return false;
    QSemaphore done;
    std::exception_ptr thrown;
    QThreadPool::globalInstance()->start([&work, &done, &thrown] {
        try {
            work();
        } catch (...) {
            thrown = std::current_exception();
        }
        done.release();
    });
    done.acquire();
    if (thrown)
        std::rethrow_exception(thrown);
    return true;
}
