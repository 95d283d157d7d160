#include "Platform.h"

#include <QGuiApplication>
#include <QList>
#include <QLoggingCategory>
#include <QtGlobal>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <strings.h>
#include <xcb/xcb.h>

namespace {

Q_LOGGING_CATEGORY(lcPlatform, "oks7.platform", QtCriticalMsg)

PlatformRequest g_request; // as ChoosePlatform read it
QByteArray g_chosen; // what it set, if anything

// The value of option `name` (Qt's single-dash form, or the double-dash one) in argv, if any.
const char* OptionValue(int argc, char* argv[], const char* name)
{
    for (int i = 1; i + 1 < argc; ++i) {
        const char* arg = argv[i];
        if (arg[0] == '-' && arg[1] == '-')
            ++arg;
        if (std::strcmp(arg, name) == 0)
            return argv[i + 1];
    }
    return nullptr;
}

bool IsUtf8Codeset()
{
    const char* codeset = nl_langinfo(CODESET);
    return strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "utf8") == 0;
}

} // namespace

QByteArray PlatformToChoose(const PlatformRequest& request)
{
    if (!request.qpaPlatform.isEmpty() || request.platformArgument)
        return {};
    const bool wayland = request.sessionType == "wayland" || !request.waylandDisplay.isEmpty();
    return wayland ? QByteArrayLiteral("xcb") : QByteArray();
}

void ChoosePlatform(int argc, char* argv[])
{
    const PlatformRequest request { qgetenv("QT_QPA_PLATFORM"),
        OptionValue(argc, argv, "-platform") != nullptr, qgetenv("XDG_SESSION_TYPE"),
        qgetenv("WAYLAND_DISPLAY") };
    g_request = request;
    g_chosen = PlatformToChoose(request);
    if (!g_chosen.isEmpty())
        qputenv("QT_QPA_PLATFORM", g_chosen);
}

void LogPlatformChoice()
{
    const QString loaded = QGuiApplication::platformName();
    if (!g_chosen.isEmpty()) {
        qCInfo(lcPlatform) << "platform" << loaded
                           << "chosen for a Wayland session (XDG_SESSION_TYPE"
                           << g_request.sessionType << "WAYLAND_DISPLAY" << g_request.waylandDisplay
                           << "); QT_QPA_PLATFORM=wayland runs it on Wayland";
    } else if (!g_request.qpaPlatform.isEmpty() || g_request.platformArgument) {
        qCInfo(lcPlatform) << "platform" << loaded << "as asked (QT_QPA_PLATFORM"
                           << g_request.qpaPlatform
                           << (g_request.platformArgument ? ", -platform given)" : ")");
    } else {
        qCInfo(lcPlatform) << "platform" << loaded
                           << "by default: no Wayland session (XDG_SESSION_TYPE"
                           << g_request.sessionType << ")";
    }
}

bool WillUseX11(int argc, char* argv[])
{
    QByteArray platform = OptionValue(argc, argv, "-platform");
    if (platform.isEmpty())
        platform = qgetenv("QT_QPA_PLATFORM");
    // Unset, Qt's default here is xcb (ChoosePlatform keeps it so under Wayland). A list
    // ("xcb;offscreen") is tried in order: only a list that starts with xcb counts, as a later
    // entry may still open.
    if (platform.isEmpty())
        return true;
    const QByteArray first = platform.split(';').first();
    return first == "xcb" || first.startsWith("xcb:");
}

X11DisplayCheck::X11DisplayCheck(const char* displayName)
{
    const char* name = displayName ? displayName : std::getenv("DISPLAY");
    // Russian, as the program's other messages are.
    const std::string howTo
        = "; запустите программу в графическом сеансе или укажите в DISPLAY работающий X-сервер";
    if (!name || !*name) {
        m_problem = "oks7: окнам негде открыться: переменная DISPLAY не задана" + howTo;
        return;
    }
    m_connection = xcb_connect(name, nullptr);
    const int error = xcb_connection_has_error(m_connection);
    if (error == 0)
        return;
    const std::string quoted = std::string("«") + name + "»";
    if (error == XCB_CONN_CLOSED_PARSE_ERR)
        m_problem = "oks7: " + quoted + " — не имя X-дисплея (оно выглядит так: :0)" + howTo;
    else
        m_problem = "oks7: нет связи с X-дисплеем " + quoted + howTo;
}

X11DisplayCheck::~X11DisplayCheck()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

const char* DisplayArgument(int argc, char* argv[])
{
    return OptionValue(argc, argv, "-display");
}

bool UseUtf8CharacterType()
{
    if (IsUtf8Codeset())
        return true;
    // The user's language with UTF-8 (ru_RU.KOI8-R becomes ru_RU.UTF-8), else C.UTF-8.
    std::string name = std::setlocale(LC_CTYPE, nullptr);
    name = name.substr(0, name.find_first_of(".@")) + ".UTF-8";
    for (const char* candidate : { name.c_str(), "C.UTF-8" }) {
        if (std::setlocale(LC_CTYPE, candidate) && IsUtf8Codeset())
            return true;
    }
    return false;
}
