#pragma once

// For the tests that run under Xvfb with a real window manager: openbox started for the test
// program and ended with it, and xdotool to send input through the X server. The programs' paths
// come as OKS7_OPENBOX and OKS7_XDOTOOL from the build (oks7_add_wm_test).

#include <QProcess>
#include <QStringList>
#include <QTest>

namespace testsupport {

class WindowManager
{
public:
    // Starts openbox and gives it time to take over the display.
    bool Start()
    {
        m_process.start(QStringLiteral(OKS7_OPENBOX), {});
        if (!m_process.waitForStarted())
            return false;
        QTest::qWait(500);
        return true;
    }
    void Stop()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            m_process.waitForFinished(2000);
        }
    }
    ~WindowManager() { Stop(); }

private:
    QProcess m_process;
};

// Runs xdotool with `args`; whether it finished within five seconds and succeeded.
inline bool Xdotool(const QStringList& args)
{
    QProcess xdo;
    xdo.start(QStringLiteral(OKS7_XDOTOOL), args);
    return xdo.waitForFinished(5000) && xdo.exitCode() == 0;
}

} // namespace testsupport
