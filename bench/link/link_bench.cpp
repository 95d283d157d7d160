// The link engine on the real program: one simulated hour of a 64 kbit/s link loaded both ways at
// 0.2 erlang with MSUs of 40 octets (BSN to check bits: 34 octets of SIF) under a bit error rate
// of 1e-6, by `oks7 --link-sim` with no trace (the scenario generated here: its MSUs as `msu`
// lines at random times, and once more as the engine's own `traffic` lines); `oks7 --link-wire`
// against simulated time, alone against a recording of a far end's octets and as two engines on
// crossed pipes; and the peak resident size of a run of 10 and of 60 simulated minutes.

#include "../common/BenchCommon.h"

#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>
#include <QString>
#include <QTemporaryDir>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr double kLoad = 0.2; // erlang, each way
constexpr int kUnitOctets = 40; // BSN, FSN, LI, SIO, SIF and the check
constexpr int kSifOctets = kUnitOctets - 6;
constexpr double kUnitMs = kUnitOctets * 8 / 64.0; // at 64 kbit/s
constexpr double kInServiceMs = 10000; // after the normal proving period

QString Start()
{
    return QStringLiteral("0 link ber 1e-6\n0 A power-on\n0 B power-on\n100 A start\n"
                          "100 B start\n");
}

// The hour's MSUs as `msu` lines: Poisson arrivals at the load's rate, both sides, in time order.
QByteArray MsuLines(double minutes)
{
    QRandomGenerator random(42);
    const double meanGapMs = kUnitMs / kLoad;
    const double endMs = kInServiceMs + minutes * 60000;
    QByteArray sif(kSifOctets, '\0');
    QByteArray text = Start().toLatin1();
    double next[2] = { kInServiceMs, kInServiceMs };
    quint32 count = 0;
    while (true) {
        const int side = next[0] <= next[1] ? 0 : 1;
        if (next[side] >= endMs)
            break;
        ++count;
        for (int i = 0; i < 4; ++i)
            sif[i] = char(count >> (8 * i));
        text += QByteArray::number(next[side], 'f', 3) + (side ? " B" : " A") + " msu 83 "
            + sif.toHex() + '\n';
        next[side] += -std::log(1 - random.generateDouble()) * meanGapMs;
    }
    text += QByteArray::number(endMs + 1000, 'f', 3) + " link end\n";
    return text;
}

// The same load as the engine's own numbered traffic.
QByteArray TrafficLines(double minutes, bool bothSides = true)
{
    QByteArray text = Start().toLatin1();
    text += QByteArray::number(kInServiceMs, 'f', 0) + " A traffic " + QByteArray::number(kLoad)
        + ' ' + QByteArray::number(kSifOctets) + '\n';
    if (bothSides)
        text += QByteArray::number(kInServiceMs, 'f', 0) + " B traffic " + QByteArray::number(kLoad)
            + ' ' + QByteArray::number(kSifOctets) + '\n';
    text += QByteArray::number(kInServiceMs + minutes * 60000, 'f', 0) + " link end\n";
    return text;
}

struct Child
{
    bool ok = false;
    double wallS = 0, cpuS = 0;
    long peakKb = 0;
};

// Starts the program with `args`, standard input and output on `in` and `out` (-1: /dev/null),
// its errors thrown away; `close` are descriptors of this process the child must not keep.
pid_t Spawn(const QStringList& args, int in, int out, std::initializer_list<int> close = {})
{
    QList<QByteArray> storage { QByteArray(OKS7_PROGRAM) };
    for (const QString& a : args)
        storage << a.toLocal8Bit();
    std::vector<char*> argv;
    for (QByteArray& s : storage)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(in >= 0 ? in : null, 0);
        dup2(out >= 0 ? out : null, 1);
        dup2(null, 2);
        for (int fd : close)
            ::close(fd);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

bool Succeeded(pid_t pid)
{
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)
        && WEXITSTATUS(status) == 0;
}

// Runs the program with standard input and output on the given descriptors (-1: /dev/null) and
// waits for it.
Child Run(const QStringList& args, int in = -1, int out = -1)
{
    Child c;
    const double start = bench::WallSeconds();
    const pid_t pid = Spawn(args, in, out);
    int status = 0;
    rusage usage {};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid)
        return c;
    c.wallS = bench::WallSeconds() - start;
    c.cpuS = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    c.peakKb = usage.ru_maxrss;
    c.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return c;
}

bool Write(const QString& path, const QByteArray& text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

// Two --link-wire engines, each the other's far end, their pipes crossed directly. Returns the
// wall time, or a negative number when a run failed.
double TwoEngines(const QString& a, const QString& b)
{
    int aOut[2], bOut[2];
    if (pipe(aOut) != 0 || pipe(bOut) != 0)
        return -1;
    const double start = bench::WallSeconds();
    const auto all = { aOut[0], aOut[1], bOut[0], bOut[1] };
    // A reads B's output and B reads A's.
    const pid_t pa = Spawn({ "--link-wire", a }, bOut[0], aOut[1], all);
    const pid_t pb = Spawn({ "--link-wire", b }, aOut[0], bOut[1], all);
    for (int fd : all)
        close(fd);
    const bool ok = Succeeded(pa) & Succeeded(pb);
    return ok ? bench::WallSeconds() - start : -1;
}

// Two engines with this process between them, keeping what the second one sent: the far end
// the first one will be measured against.
bool Record(const QString& a, const QString& b, QByteArray* far)
{
    int toA[2], fromA[2], toB[2], fromB[2];
    if (pipe(toA) || pipe(fromA) || pipe(toB) || pipe(fromB))
        return false;
    const auto all = { toA[0], toA[1], fromA[0], fromA[1], toB[0], toB[1], fromB[0], fromB[1] };
    const pid_t pids[2] = { Spawn({ "--link-wire", a }, toA[0], fromA[1], all),
        Spawn({ "--link-wire", b }, toB[0], fromB[1], all) };
    close(toA[0]);
    close(fromA[1]);
    close(toB[0]);
    close(fromB[1]);
    int sink[2] = { toB[1], toA[1] }; // what A sends goes to B, and back
    pollfd fds[2] = { { fromA[0], POLLIN, 0 }, { fromB[0], POLLIN, 0 } };
    int open = 2;
    char buffer[4096];
    while (open > 0) {
        if (poll(fds, 2, -1) < 0 && errno != EINTR)
            return false;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n <= 0) {
                close(fds[i].fd);
                fds[i].fd = -1;
                if (sink[i] >= 0)
                    close(sink[i]);
                sink[i] = -1;
                --open;
                continue;
            }
            if (i == 1)
                far->append(buffer, n);
            if (sink[i] >= 0 && write(sink[i], buffer, size_t(n)) != n) {
                close(sink[i]);
                sink[i] = -1;
            }
        }
    }
    const bool ok = Succeeded(pids[0]) & Succeeded(pids[1]);
    return ok;
}

} // namespace

int main()
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    bool met = true;
    const int runs = bench::Runs();

    // One simulated hour, no trace.
    struct Hour
    {
        const char* figure;
        QByteArray scenario;
    };
    const Hour hours[] = {
        { "link-sim: 1 h at 0.2 erl both ways, BER 1e-6, msu lines", MsuLines(60) },
        { "link-sim: 1 h at 0.2 erl both ways, BER 1e-6, traffic", TrafficLines(60) },
    };
    for (const Hour& h : hours) {
        const QString file = dir.filePath("hour.txt");
        if (!Write(file, h.scenario))
            return 1;
        std::vector<double> wall, cpu;
        bench::Loads loads;
        for (int i = 0; i < runs; ++i) {
            loads.Note();
            const Child c = Run({ "--link-sim", file });
            loads.Note();
            std::printf("%s: run %d wall %.3f s, processor %.3f s, peak %ld kB\n", h.figure, i + 1,
                c.wallS, c.cpuS, c.peakKb);
            if (!c.ok) {
                wall.clear();
                break;
            }
            wall.push_back(c.wallS);
            cpu.push_back(c.cpuS);
        }
        if (wall.empty()) {
            met = bench::Row(h.figure, "failed", "< 1 s", false) && met;
            continue;
        }
        met = bench::Row(h.figure,
                  bench::Spread(wall, "%.3f") + " s (processor "
                      + bench::Format("%.3f", bench::Median(cpu)) + " s)",
                  "< 1 s", bench::Median(wall) < 1, loads.Text())
            && met;
    }

    // Memory against the length of the run.
    {
        long peak[2] = { 0, 0 };
        const double minutes[2] = { 10, 60 };
        bool ok = true;
        for (int i = 0; i < 2; ++i) {
            const QString file = dir.filePath("length.txt");
            ok = ok && Write(file, TrafficLines(minutes[i]));
            const Child c = Run({ "--link-sim", file });
            ok = ok && c.ok;
            peak[i] = c.peakKb;
            std::printf(
                "peak resident size at %.0f simulated minutes: %ld kB\n", minutes[i], c.peakKb);
        }
        const bool flat = ok && peak[1] <= peak[0] + peak[0] / 10;
        met = bench::Row("link-sim: peak resident size, 10 min / 60 min simulated",
                  ok ? bench::Format("%.1f MB", peak[0] / 1024.0)
                          + bench::Format(" / %.1f MB", peak[1] / 1024.0)
                     : std::string("failed"),
                  "60 min <= 10 min + 10%", flat)
            && met;
    }

    // The wire: 60 simulated seconds of A's traffic against a far end with its own.
    {
        constexpr double kWireMinutes = 1;
        const double simulatedS = (kInServiceMs + kWireMinutes * 60000) / 1000;
        const QString a = dir.filePath("wireA.txt");
        const QString b = dir.filePath("wireB.txt");
        QByteArray one
            = Start().toLatin1().replace("0 B power-on\n", "").replace("100 B start\n", "");
        one += QByteArray::number(kInServiceMs, 'f', 0) + " A traffic " + QByteArray::number(kLoad)
            + ' ' + QByteArray::number(kSifOctets) + '\n';
        one += QByteArray::number(simulatedS * 1000, 'f', 0) + " link end\n";
        QByteArray far;
        const bool recorded = Write(a, one) && Write(b, one) && Record(a, b, &far);
        std::printf("far end recorded: %lld octets (%.1f s of line)\n", qint64(far.size()),
            far.size() / 8000.0);
        const QString farFile = dir.filePath("far.bin");
        std::vector<double> factors;
        bench::Loads loads;
        for (int i = 0; recorded && Write(farFile, far) && i < runs; ++i) {
            const int in = open(farFile.toLocal8Bit().constData(), O_RDONLY);
            loads.Note();
            const Child c = Run({ "--link-wire", a }, in);
            loads.Note();
            close(in);
            std::printf("link-wire against the recording: run %d wall %.3f s, processor %.3f s\n",
                i + 1, c.wallS, c.cpuS);
            if (!c.ok) {
                factors.clear();
                break;
            }
            factors.push_back(simulatedS / c.wallS);
        }
        met = bench::Row("link-wire: simulated / real time, recorded far end",
                  factors.empty() ? std::string("failed") : bench::Spread(factors, "%.0fx"),
                  ">= 100x", !factors.empty() && bench::Median(factors) >= 100, loads.Text())
            && met;

        std::vector<double> pairs;
        for (int i = 0; i < runs; ++i) {
            const double wall = TwoEngines(a, b);
            std::printf(
                "two link-wire engines on crossed pipes: run %d wall %.3f s\n", i + 1, wall);
            if (wall <= 0) {
                pairs.clear();
                break;
            }
            pairs.push_back(simulatedS / wall);
        }
        bench::ReferenceRow("link-wire: two engines on crossed pipes, simulated / real time",
            pairs.empty() ? std::string("failed") : bench::Spread(pairs, "%.0fx"),
            "each octet a round trip between two processes");
    }
    return met ? 0 : 1;
}
