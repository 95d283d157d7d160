#include "TeacherCommands.h"

#include "LinkCommand.h"
#include "LmsExportCommand.h"
#include "QtTranslation.h"
#include "results/ResultsCommand.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QStringList>
#include <cstdio>
#include <memory>

namespace {

// One row per mode: the option that selects it and the value it takes, what it does, the options
// it takes beside (nullptr: none), and what runs it. A new mode is a new row.
struct TeacherMode
{
    const char16_t* option;
    const char16_t* valueName;
    const char16_t* summary;
    bool drawsPictures; // drawn or played by the widgets' code: a GUI application, offscreen
    QList<QCommandLineOption> (*options)();
    QStringList (*oneOf)(); // names of options that exclude each other (nullptr: none)
    int (*run)(const QString& value, const QCommandLineParser& parser);
};

const TeacherMode kModes[] = {
    { u"results", u"DIR", u"таблица результатов группы из папки DIR", false, ResultsOptions,
        ResultsOneOf, RunResultsCommand },
    { u"export-moodle-xml", u"DIR",
        u"вопросы работ в Moodle XML с рисунками и анимациями: DIR/lab1.xml …", true, nullptr,
        nullptr, RunExportMoodleXml },
    { u"export-gift", u"DIR", u"вопросы работ в GIFT, только текст: DIR/lab1.gift.txt …", false,
        nullptr, nullptr, RunExportGift },
    { u"export-pcap", u"DIR",
        u"сигнальные единицы каждой анимации, файл pcapng на анимацию: DIR/lab2-alignment.pcapng …",
        true, nullptr, nullptr, RunExportPcap },
    { u"link-sim", u"SCENARIO", u"звено уровня 2 (Q.703) по сценарию: A и B", false, LinkSimOptions,
        nullptr, RunLinkSim },
    { u"link-wire", u"SCENARIO", u"пункт A по сценарию на битах stdin и stdout", false,
        LinkWireOptions, nullptr, RunLinkWire },
};

// Qt's own options that the student program passes to its application object.
struct QtOption
{
    const char16_t* name;
    const char16_t* valueName; // nullptr: a flag
};
const QtOption kQtOptions[] = { { u"platform", u"NAME" }, { u"platformpluginpath", u"PATH" },
    { u"platformtheme", u"NAME" }, { u"plugin", u"NAME" }, { u"display", u"DISPLAY" },
    { u"geometry", u"GEOMETRY" }, { u"qwindowgeometry", u"GEOMETRY" }, { u"qwindowicon", u"ICON" },
    { u"qwindowtitle", u"TITLE" }, { u"style", u"STYLE" }, { u"stylesheet", u"FILE" },
    { u"session", u"ID" }, { u"name", u"NAME" }, { u"title", u"TITLE" }, { u"visual", u"VISUAL" },
    { u"reverse", nullptr }, { u"widgetcount", nullptr }, { u"nograb", nullptr },
    { u"dograb", nullptr }, { u"sync", nullptr } };

QString Text(const char16_t* text)
{
    return text ? QString::fromUtf16(text) : QString();
}

const QCommandLineOption kHelp({ QStringLiteral("h"), QStringLiteral("help") },
    QStringLiteral("эта справка; после режима — справка по нему"));
// Beyond the design: the link bench alone, a window of its own (it needs a display).
const QCommandLineOption kStand(QStringLiteral("stand"),
    QStringLiteral("стенд звена сигнализации: два пункта на звене, лестница сигнальных единиц, "
                   "ошибки по команде"));
const QCommandLineOption kVersion(
    { QStringLiteral("v"), QStringLiteral("version") }, QStringLiteral("версия программы"));

QString Spelling(const QCommandLineOption& option)
{
    QStringList names;
    for (const QString& name : option.names())
        names.append((name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name);
    QString s = names.join(QStringLiteral(", "));
    if (!option.valueName().isEmpty())
        s += u' ' + option.valueName();
    return s;
}

// Help lines fit a terminal of 80 columns; a longer text goes on at the indent.
constexpr qsizetype kHelpWidth = 80;
constexpr qsizetype kDescriptionColumn = 29;

QString Wrapped(const QString& text, qsizetype first, qsizetype indent)
{
    QString out;
    QString line;
    qsizetype at = first;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        if (!line.isEmpty() && at + line.size() + 1 + word.size() > kHelpWidth) {
            out += line + u'\n' + QString(indent, u' ');
            line.clear();
            at = indent;
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    return out + line + u'\n';
}

QString HelpLine(const QString& spelling, const QString& description, int indent)
{
    const QString head
        = QString(indent, u' ') + spelling.leftJustified(kDescriptionColumn - 1 - indent) + u' ';
    return head + Wrapped(description, head.size(), kDescriptionColumn);
}

QList<QCommandLineOption> OptionsOf(const TeacherMode& mode)
{
    return mode.options ? mode.options() : QList<QCommandLineOption> {};
}

QCommandLineOption ModeOption(const TeacherMode& mode)
{
    return QCommandLineOption(Text(mode.option), Text(mode.summary), Text(mode.valueName));
}

QString OptionUsage(const QCommandLineOption& o)
{
    return QStringLiteral("--%1%2").arg(
        o.names().constLast(), o.valueName().isEmpty() ? QString() : u' ' + o.valueName());
}

// Options that exclude each other stand in one bracket: "[--csv | --xlsx FILE]".
QString ModeUsage(const TeacherMode& mode)
{
    QString usage = QStringLiteral("oks7 --%1 %2").arg(Text(mode.option), Text(mode.valueName));
    const QStringList oneOf = mode.oneOf ? mode.oneOf() : QStringList {};
    const QList<QCommandLineOption> options = OptionsOf(mode);
    bool oneOfShown = false;
    for (const QCommandLineOption& o : options) {
        if (!oneOf.contains(o.names().constLast())) {
            usage += QStringLiteral(" [%1]").arg(OptionUsage(o));
            continue;
        }
        if (oneOfShown)
            continue;
        QStringList alternatives;
        for (const QCommandLineOption& other : options) {
            if (oneOf.contains(other.names().constLast()))
                alternatives.append(OptionUsage(other));
        }
        usage += QStringLiteral(" [%1]").arg(alternatives.join(QStringLiteral(" | ")));
        oneOfShown = true;
    }
    return usage;
}

const TeacherMode* FindMode(const QString& option)
{
    for (const TeacherMode& m : kModes) {
        if (Text(m.option) == option)
            return &m;
    }
    return nullptr;
}

// Every option any mode or the student program knows, in one parser: Qt's own ones are written
// with one dash, so words after one dash are long options ("-platform"), and "-h", "-v" the short
// ones of help and version.
void AddAllOptions(QCommandLineParser& parser)
{
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption(kHelp);
    parser.addOption(kVersion);
    parser.addOption(kStand);
    QStringList added; // an option two modes share (--trace) is added once
    for (const TeacherMode& m : kModes) {
        parser.addOption(ModeOption(m));
        for (const QCommandLineOption& o : OptionsOf(m)) {
            if (!added.contains(o.names().constFirst()))
                parser.addOption(o);
            added += o.names();
        }
    }
    for (const QtOption& q : kQtOptions)
        parser.addOption(QCommandLineOption(Text(q.name), QString(), Text(q.valueName)));
}

bool IsQtOption(const QString& name)
{
    for (const QtOption& q : kQtOptions) {
        if (Text(q.name) == name)
            return true;
    }
    return false;
}

// Any option spelling the parser knows ("--csv", "-h"), to tell a value left out from a value.
bool IsOptionSpelling(const QString& arg)
{
    QString name = arg;
    while (name.startsWith(u'-'))
        name.remove(0, 1);
    if (name.isEmpty() || name.size() == arg.size())
        return false;
    if (kHelp.names().contains(name) || kVersion.names().contains(name)
        || kStand.names().contains(name) || IsQtOption(name))
        return true;
    for (const TeacherMode& m : kModes) {
        if (Text(m.option) == name)
            return true;
        for (const QCommandLineOption& o : OptionsOf(m)) {
            if (o.names().contains(name))
                return true;
        }
    }
    return false;
}

// What the command line asks for.
struct Request
{
    QString error; // empty when the command line is right
    bool help = false;
    bool version = false;
    const TeacherMode* mode = nullptr; // none: the student program
    QString value; // the mode's value
    bool stand = false; // the link bench instead of the student program
};

// The raw arguments are looked at for help first: "--results --help" asks for the mode's help,
// though the parser reads "--help" there as the folder.
Request Understand(QCommandLineParser& parser, const QStringList& args)
{
    Request r;
    for (const QString& a : args.mid(1)) {
        if (a == u"--")
            break;
        r.help = r.help || a == u"-h" || a == u"--help";
        r.version = r.version || a == u"-v" || a == u"--version";
    }
    const bool parsed = parser.parse(args);
    for (const TeacherMode& m : kModes) {
        if (!parser.isSet(Text(m.option)))
            continue;
        if (r.mode) {
            r.error = QStringLiteral("режимы --%1 и --%2 вместе не даются")
                          .arg(Text(r.mode->option), Text(m.option));
            return r;
        }
        r.mode = &m;
        r.value = parser.value(Text(m.option));
    }
    if (r.help || r.version)
        return r;
    if (!parsed) {
        r.error = parser.errorText();
        return r;
    }
    if (!parser.positionalArguments().isEmpty()) {
        r.error = QStringLiteral("лишний аргумент «%1»").arg(parser.positionalArguments().first());
        return r;
    }
    // Each option belongs to the mode given, or, with none, to the student program.
    for (const QString& name : parser.optionNames()) {
        if (r.mode && (name == Text(r.mode->option) || [&] {
                for (const QCommandLineOption& o : OptionsOf(*r.mode)) {
                    if (o.names().contains(name))
                        return true;
                }
                return false;
            }()))
            continue;
        if (!r.mode && (IsQtOption(name) || kStand.names().contains(name))) {
            r.stand = r.stand || kStand.names().contains(name);
            continue;
        }
        const QString spelled
            = (IsQtOption(name) ? QStringLiteral("-") : QStringLiteral("--")) + name;
        if (r.mode)
            r.error = QStringLiteral("у --%1 нет параметра %2").arg(Text(r.mode->option), spelled);
        else
            r.error = QStringLiteral("параметр %1 без режима (--results …)").arg(spelled);
        return r;
    }
    if (r.mode && (r.value.isEmpty() || IsOptionSpelling(r.value))) {
        r.error = QCoreApplication::translate("QCommandLineParser", "Missing value after '%1'.")
                      .arg(QStringLiteral("--") + Text(r.mode->option));
        return r;
    }
    return r;
}

void Print(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
    std::fflush(stream);
}

QStringList Arguments(int argc, char* argv[])
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    return args;
}

// The application object a mode runs in; Qt's texts in Russian.
std::unique_ptr<QCoreApplication> MakeApplication(bool gui, int& argc, char* argv[])
{
    std::unique_ptr<QCoreApplication> app;
    if (gui) {
        // The pictures need a GUI application but no display; at a pixel ratio of 1 they come
        // out at their design size.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qunsetenv("QT_SCALE_FACTOR");
        qunsetenv("QT_SCREEN_SCALE_FACTORS");
        app = std::make_unique<QApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    InstallQtTranslation();
    return app;
}

} // namespace

QString CommandLineUsage()
{
    QString usage
        = QStringLiteral("Использование:\n  oks7 [параметры Qt]\n  oks7 --stand [параметры Qt]\n");
    for (const TeacherMode& m : kModes)
        usage += QStringLiteral("  ") + ModeUsage(m) + u'\n';
    usage += QStringLiteral("  oks7 --help | --version\n");
    return usage;
}

QString CommandLineHelp(const QString& mode)
{
    QString help;
    const auto modeHelp = [&](const TeacherMode& m) {
        help += HelpLine(Spelling(ModeOption(m)), Text(m.summary), 2);
        for (const QCommandLineOption& o : OptionsOf(m))
            help += HelpLine(Spelling(o), o.description(), 6);
    };
    if (const TeacherMode* m = FindMode(mode)) {
        help += QStringLiteral("Использование:\n  ") + ModeUsage(*m) + QStringLiteral("\n\n");
        modeHelp(*m);
        return help;
    }
    help += QStringLiteral(
        "ОКС №7: лабораторные работы по звену сигнализации ОКС №7 (уровень 2).\n\n");
    help += CommandLineUsage();
    help += u'\n'
        + Wrapped(QStringLiteral(
                      "Без параметров — программа для студента (нужен дисплей), с параметрами Qt:"),
            0, 0);
    QString line;
    for (const QtOption& q : kQtOptions) {
        const QString option
            = u'-' + Text(q.name) + (q.valueName ? u' ' + Text(q.valueName) : QString());
        if (!line.isEmpty() && line.size() + option.size() > 76) {
            help += QStringLiteral("  ") + line.trimmed() + u'\n';
            line.clear();
        }
        line += option + QStringLiteral("  ");
    }
    help += QStringLiteral("  ") + line.trimmed() + u'\n';
    help += QStringLiteral("\nОкно стенда (нужен дисплей):\n");
    help += HelpLine(Spelling(kStand), kStand.description(), 2);
    help += QStringLiteral("\nРежимы преподавателя (без окон и без дисплея):\n");
    for (const TeacherMode& m : kModes)
        modeHelp(m);
    help += QStringLiteral("\nОбщие параметры:\n");
    help += HelpLine(Spelling(kHelp), kHelp.description(), 2);
    help += HelpLine(Spelling(kVersion), kVersion.description(), 2);
    help += QStringLiteral("\nКоды выхода: 0 — готово, 1 — ошибка чтения или записи, 2 — неверные "
                           "параметры.\n");
    return help;
}

std::optional<int> RunTeacherCommand(int argc, char* argv[])
{
    if (argc < 2)
        return std::nullopt; // the student program, as designed
    const QStringList args = Arguments(argc, argv);
    QCommandLineParser parser;
    AddAllOptions(parser);
    Request request = Understand(parser, args);
    if (request.help) {
        Print(stdout, CommandLineHelp(request.mode ? Text(request.mode->option) : QString()));
        return 0;
    }
    if (request.version) {
        Print(stdout, QStringLiteral("oks7 %1\n").arg(QLatin1String(OKS7_VERSION)));
        return 0;
    }
    if (!request.error.isEmpty()) {
        // Understood again with Qt's translation, so that the parser's own errors are Russian.
        const auto app = MakeApplication(false, argc, argv);
        QCommandLineParser translated;
        AddAllOptions(translated);
        request = Understand(translated, args);
        Print(stderr, QStringLiteral("oks7: %1\n").arg(request.error) + CommandLineUsage());
        return 2;
    }
    if (request.stand)
        return kStandRequested;
    if (!request.mode)
        return std::nullopt;
    const auto app = MakeApplication(request.mode->drawsPictures, argc, argv);
    return request.mode->run(request.value, parser);
}
