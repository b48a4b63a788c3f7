#pragma once
// A limit inside a test on something that might never end: reading a pipe
// or a device, a read loop that misses the end of a file, waiting for a
// child process.  Unless the watchdog goes within its seconds, it names the
// test that is stuck and ends the test program at once, failing; the test
// runner's own time limit is never what stops it (nor Qt Test's, whose
// crash handler may never end either).  A test class whose every test reads
// files holds one from each init() to its cleanup().

#include <QTest>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

class Watchdog
{
public:
    // Builds with the sanitizers run everything several times slower.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    static constexpr int slowdown = 6;
#else
    static constexpr int slowdown = 1;
#endif

    explicit Watchdog(int seconds = 10)
    {
        seconds *= slowdown;
        // Named now: QTest's current test is for the test's own thread.
        std::string test = QTest::currentTestFunction() ? QTest::currentTestFunction() : "a test";
        if (const char *tag = QTest::currentDataTag())
            test += std::string("(") + tag + ")";
        mThread = std::thread([this, seconds, test] {
            std::unique_lock<std::mutex> lock(mMutex);
            if (!mDone.wait_for(lock, std::chrono::seconds(seconds), [this] { return mGone; })) {
                std::fprintf(stderr, "FAIL!  : %s still not done after %d s: stopped by its watchdog\n", test.c_str(),
                             seconds);
                std::fflush(stderr);
                std::_Exit(1);
            }
        });
    }
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mGone = true;
        }
        mDone.notify_one();
        mThread.join();
    }
    Watchdog(const Watchdog &) = delete;
    Watchdog &operator=(const Watchdog &) = delete;

private:
    std::mutex mMutex;
    std::condition_variable mDone;
    bool mGone = false;
    std::thread mThread;
};
