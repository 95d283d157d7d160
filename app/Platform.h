#pragma once

#include <QByteArray>
#include <optional>
#include <string>

// Where the program's windows go, settled before the application object is made.

// What decides the windowing platform: the user's QT_QPA_PLATFORM, a -platform argument, and
// whether the session is a Wayland one (XDG_SESSION_TYPE, WAYLAND_DISPLAY).
struct PlatformRequest
{
    QByteArray qpaPlatform;
    bool platformArgument = false;
    QByteArray sessionType;
    QByteArray waylandDisplay;
};

// The platform to ask Qt for: "xcb" under a Wayland session (the test window takes the theory
// window's place, which a Wayland client cannot do; XWayland runs it as on X11), nothing when the
// user chose one or the session is not Wayland.
QByteArray PlatformToChoose(const PlatformRequest& request);

// Reads the request from the environment and arguments, and sets QT_QPA_PLATFORM when
// PlatformToChoose names a platform.
void ChoosePlatform(int argc, char* argv[]);

// Once the application object is made: says on the category oks7.platform (off unless
// QT_LOGGING_RULES turns it on) which platform Qt loaded and what chose it.
void LogPlatformChoice();

// Whether Qt will open an X display: the platform it is to load is xcb.
bool WillUseX11(int argc, char* argv[]);

struct xcb_connection_t;

// Asks the X server of the display named `displayName` (DISPLAY when null) whether it takes a
// connection, and holds the connection until destroyed: an X server with no client left resets,
// and Qt's own connection, made in that moment, would fail. Destroy it once the application object
// is made.
class X11DisplayCheck
{
public:
    explicit X11DisplayCheck(const char* displayName);
    ~X11DisplayCheck();
    X11DisplayCheck(const X11DisplayCheck&) = delete;
    X11DisplayCheck& operator=(const X11DisplayCheck&) = delete;

    // One line saying why the display cannot be opened and how to run the program, or nothing
    // when it opens.
    const std::optional<std::string>& Problem() const { return m_problem; }

private:
    xcb_connection_t* m_connection = nullptr;
    std::optional<std::string> m_problem;
};

// The X display the program is to open: a -display argument, else nullptr (DISPLAY).
const char* DisplayArgument(int argc, char* argv[]);

// The window captions reach X also through the legacy WM_NAME property, which Xlib encodes with
// the C library's character type; under a locale that is not UTF-8 (LANG=C) the captions came out
// as mojibake there. Switches the character type alone to the UTF-8 form of the locale (or
// C.UTF-8); the rest of the locale stays the user's. Returns whether the character type is UTF-8
// afterwards. Called after the application object is made, since that applies the user's locale.
bool UseUtf8CharacterType();
