#pragma once

// For the tests that run under Xvfb with a real window manager: openbox (or metacity, which follows
// the Motif function hints that openbox leaves aside) started for the test program and ended with
// it, and xdotool to send input through the X server. The programs' paths come as OKS7_OPENBOX,
// OKS7_METACITY and OKS7_XDOTOOL from the build (oks7_add_wm_test).

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

namespace testsupport {

enum class Manager { Openbox, Metacity };

// The manager a test that can run under either is run under: metacity where the registration sets
// OKS7_WINDOW_MANAGER=metacity, openbox otherwise.
inline Manager ManagerOfRun()
{
    return qgetenv("OKS7_WINDOW_MANAGER") == "metacity" ? Manager::Metacity : Manager::Openbox;
}

class WindowManager
{
public:
    // Starts the manager and gives it time to take over the display.
    bool Start(Manager manager = Manager::Openbox)
    {
        if (manager == Manager::Metacity) {
            if (!UseOwnMetacitySettings())
                return false;
            // No session manager to register with, no compositing on Xvfb.
            m_process.start(QStringLiteral(OKS7_METACITY),
                { QStringLiteral("--sm-disable"), QStringLiteral("--compositor=none") });
        } else {
            m_process.start(QStringLiteral(OKS7_OPENBOX), {});
        }
        if (!m_process.waitForStarted())
            return false;
        QTest::qWait(500);
        return m_process.state() == QProcess::Running;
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
    // Metacity reads its settings through GSettings: here from a file of the test's own, not the
    // desktop's. GNOME's default button layout draws the close box alone on every window whatever
    // it allows; with all three asked for, the title bar shows what each window allows.
    bool UseOwnMetacitySettings()
    {
        m_settings.emplace();
        if (!m_settings->isValid()
            || !QDir(m_settings->path()).mkpath(QStringLiteral("glib-2.0/settings")))
            return false;
        QFile keyfile(m_settings->filePath(QStringLiteral("glib-2.0/settings/keyfile")));
        if (!keyfile.open(QIODevice::WriteOnly)
            || keyfile.write("[org/gnome/desktop/wm/preferences]\n"
                             "button-layout=':minimize,maximize,close'\n")
                < 0)
            return false;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("keyfile"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_settings->path());
        m_process.setProcessEnvironment(environment);
        return true;
    }

    QProcess m_process;
    std::optional<QTemporaryDir> m_settings;
};

// Runs xdotool with `args`; whether it finished within five seconds and succeeded.
inline bool Xdotool(const QStringList& args)
{
    QProcess xdo;
    xdo.start(QStringLiteral(OKS7_XDOTOOL), args);
    return xdo.waitForFinished(5000) && xdo.exitCode() == 0;
}

} // namespace testsupport
