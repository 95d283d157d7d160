#include "LinkCommand.h"

#include "export/Mtp2.h"
#include "export/Pcapng.h"
#include "link/Scenario.h"
#include "link/Simulation.h"
#include "link/Trace.h"
#include "link/Wire.h"

#include <QCommandLineParser>
#include <QFile>
#include <csignal>
#include <cstdio>
#include <memory>

namespace {

const QString kTrace = QStringLiteral("trace");
const QString kPcap = QStringLiteral("pcap");
const QString kSeed = QStringLiteral("seed");

QCommandLineOption TraceOption(bool toStdout)
{
    return { kTrace,
        toStdout ? QStringLiteral("события в FILE, JSON Lines («-»: stdout)")
                 : QStringLiteral("события в FILE, JSON Lines"),
        QStringLiteral("FILE") };
}

int Fail(const QString& message, int status)
{
    std::fprintf(stderr, "oks7: %s\n", qPrintable(message));
    return status;
}

// The scenario file read and parsed; the exit status when it cannot be.
std::optional<int> ReadScenario(const QString& path, siglink::Scenario& scenario)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Fail(QStringLiteral("%1: не читается: %2").arg(path, file.errorString()), 1);
    const QString text = QString::fromUtf8(file.readAll());
    if (const auto error = siglink::ParseScenario(text, scenario))
        return Fail(QStringLiteral("%1: %2").arg(path, error->text()), 2);
    return std::nullopt;
}

// A file to write, or standard output for "-".
std::unique_ptr<QFile> OpenOutput(const QString& path, QString& error)
{
    auto file = std::make_unique<QFile>();
    const bool ok = path == u"-" ? file->open(stdout, QIODevice::WriteOnly)
                                 : (file->setFileName(path), file->open(QIODevice::WriteOnly));
    if (!ok) {
        error = QStringLiteral("%1: не записывается: %2").arg(path, file->errorString());
        return nullptr;
    }
    return file;
}

// Point A's units as the capture files of the animations hold them: each with its check bits,
// a wrong one where the unit arrived corrupted.
class Capture
{
public:
    explicit Capture(QFile& file)
        : m_file(file)
        , m_writer(capture::kMtp2, QStringLiteral("ПСа — ПСb"),
              QStringLiteral("ОКС №7: звено сигнализации по сценарию, пункт A."),
              QStringLiteral("oks7 " OKS7_VERSION))
    {
    }
    void Add(const siglink::TraceEvent& e)
    {
        if (e.sp != 'A' || (e.ev != u"tx" && e.ev != u"rx") || e.unit.isEmpty())
            return;
        capture::SignalUnit unit;
        unit.bsn = e.bsn;
        unit.bib = e.bib;
        unit.fsn = e.fsn;
        unit.fib = e.fib;
        if (e.unit == u"LSSU") {
            unit.type = capture::UnitType::Lssu;
            static const QStringList names
                = { QStringLiteral("SIO"), QStringLiteral("SIN"), QStringLiteral("SIE"),
                      QStringLiteral("SIOS"), QStringLiteral("SIPO"), QStringLiteral("SIB") };
            unit.status = capture::StatusField(capture::LinkStatus(names.indexOf(e.sf)));
        } else if (e.unit == u"MSU") {
            unit.type = capture::UnitType::Msu;
            unit.sio = quint8(e.sio);
            unit.sif = e.sif;
        }
        quint32 flags
            = e.ev == u"tx" ? capture::PcapngWriter::kOutbound : capture::PcapngWriter::kInbound;
        if (e.error)
            flags |= capture::PcapngWriter::kCrcError;
        m_writer.AddPacket(
            qint64(e.t * 1000), capture::WithFcs(capture::Mtp2Octets(unit), e.error), flags);
        if (m_writer.Bytes().size() >= 1 << 20)
            Write();
    }
    bool Write()
    {
        const QByteArray bytes = m_writer.TakeBytes();
        m_failed = m_failed || m_file.write(bytes) != bytes.size();
        return !m_failed;
    }

private:
    QFile& m_file;
    capture::PcapngWriter m_writer;
    bool m_failed = false;
};

void PrintSummary(std::FILE* stream, char sp, const QString& lsc, const siglink::Counters& c)
{
    std::fprintf(stream,
        "%c: %s; отправлено FISU %lld, LSSU %lld, MSU %lld (повторно %lld); принято единиц "
        "%lld, с ошибкой %lld; уровню 3 передано MSU %lld\n",
        sp, qPrintable(lsc), c.fisuSent, c.lssuSent, c.msuSent, c.msuRetransmitted, c.unitsReceived,
        c.unitsErrored, c.msuAccepted);
}

} // namespace

QList<QCommandLineOption> LinkSimOptions()
{
    return { TraceOption(true),
        { kPcap, QStringLiteral("единицы пункта A в FILE (pcapng)"), QStringLiteral("FILE") },
        { kSeed, QStringLiteral("зерно случайных ошибок линии (1)"), QStringLiteral("N") } };
}

QList<QCommandLineOption> LinkWireOptions()
{
    return { TraceOption(false) };
}

int RunLinkSim(const QString& path, const QCommandLineParser& parser)
{
    quint64 seed = 1;
    if (parser.isSet(kSeed)) {
        bool ok = false;
        seed = parser.value(kSeed).toULongLong(&ok);
        if (!ok)
            return Fail(
                QStringLiteral("зерно «%1» — не целое число от 0").arg(parser.value(kSeed)), 2);
    }
    siglink::Scenario scenario;
    if (const auto status = ReadScenario(path, scenario))
        return *status;
    if (parser.value(kTrace) == u"-" && parser.value(kPcap) == u"-")
        return Fail(QStringLiteral("--trace и --pcap не пишут оба в стандартный вывод"), 2);
    QString error;
    std::unique_ptr<QFile> traceFile, pcapFile;
    if (parser.isSet(kTrace) && !(traceFile = OpenOutput(parser.value(kTrace), error)))
        return Fail(error, 1);
    if (parser.isSet(kPcap) && !(pcapFile = OpenOutput(parser.value(kPcap), error)))
        return Fail(error, 1);

    siglink::Simulation sim(seed);
    sim.Load(scenario);
    std::unique_ptr<siglink::TraceWriter> trace;
    std::unique_ptr<Capture> pcap;
    if (traceFile) {
        trace = std::make_unique<siglink::TraceWriter>(traceFile.get());
        sim.Subscribe([&trace](const siglink::TraceEvent& e) { trace->Add(e); });
    }
    if (pcapFile) {
        pcap = std::make_unique<Capture>(*pcapFile);
        sim.Subscribe([&pcap](const siglink::TraceEvent& e) { pcap->Add(e); });
    }
    sim.Run();
    if (trace) {
        trace->Flush();
        if (trace->failed() || !traceFile->flush())
            return Fail(QStringLiteral("%1: не записывается").arg(parser.value(kTrace)), 1);
    }
    if (pcap && (!pcap->Write() || !pcapFile->flush()))
        return Fail(QStringLiteral("%1: не записывается").arg(parser.value(kPcap)), 1);
    // The summary goes where the trace does not.
    std::FILE* stream
        = parser.value(kTrace) == u"-" || parser.value(kPcap) == u"-" ? stderr : stdout;
    for (const siglink::Side side : { siglink::Side::A, siglink::Side::B })
        PrintSummary(stream, side == siglink::Side::A ? 'A' : 'B',
            sim.state(side, siglink::Block::LSC), sim.counters(side));
    return 0;
}

int RunLinkWire(const QString& path, const QCommandLineParser& parser)
{
    siglink::Scenario scenario;
    if (const auto status = ReadScenario(path, scenario))
        return *status;
    if (parser.value(kTrace) == u"-")
        return Fail(
            QStringLiteral("у --link-wire стандартный вывод занят линией: --trace FILE"), 2);
    // The wire runs at 64 kbit/s, whose timer ranges the scenario was checked against.
    for (const siglink::ScenarioLine& line : scenario.lines) {
        if (siglink::RateOf(line) == 4800)
            return Fail(QStringLiteral("%1: строка %2: на проводе скорость 64000 бит/с")
                            .arg(path)
                            .arg(line.number),
                2);
    }
    QString error;
    std::unique_ptr<QFile> traceFile;
    if (parser.isSet(kTrace) && !(traceFile = OpenOutput(parser.value(kTrace), error)))
        return Fail(error, 1);
    std::unique_ptr<siglink::TraceWriter> trace;
    siglink::Simulation::Listener listener;
    if (traceFile) {
        trace = std::make_unique<siglink::TraceWriter>(traceFile.get());
        listener = [&trace](const siglink::TraceEvent& e) { trace->Add(e); };
    }
    // A far end that goes away ends the run as a failed write, not by the signal.
    std::signal(SIGPIPE, SIG_IGN);
    const siglink::WireResult result = siglink::RunWire(scenario, stdin, stdout, listener);
    if (trace) {
        trace->Flush();
        if (trace->failed() || !traceFile->flush())
            return Fail(QStringLiteral("%1: не записывается").arg(parser.value(kTrace)), 1);
    }
    PrintSummary(stderr, 'A', result.lsc, result.counters);
    return result.writeFailed ? 1 : 0;
}
