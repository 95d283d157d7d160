#include "AnimaCaptures.h"
#include "banks/Labs.h"
#include "quiz/drawings/QuestionAnimas.h"
#include "theory/drawings/Alignment.h"
#include "theory/drawings/Methods.h"
#include "ui/Text.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

// The capture files of the real program read by Wireshark's own decoder: for every animation, the
// frames tshark decodes are the units the animation's script sends, in its order and direction, at
// its ticks, with the numbers its labels show; with the preference for an FCS on, only the frames
// of corrupted units carry a message, and their FCS is found wrong.
namespace {

enum class Type { Fisu, Lssu, Msu };

struct Expected
{
    bool sent = true; // by station A
    qint64 tick = 0;
    Type type = Type::Msu;
    std::optional<int> number, bit; // the half the animation shows: A's FSN, FIB; B's BSN, BIB
    std::optional<int> status; // an LSSU's status
    bool corrupted = false;
    QStringList says; // what its comment tells (the phase it opens); empty: no comment
};

using Frames = QList<Expected>;

struct Numbers
{
    std::optional<int> number, bit;
};

// "49  1" or an answer "36 0".
Numbers Split(const QString& text)
{
    const QStringList parts = text.simplified().split(u' ');
    if (parts.size() != 2)
        return {};
    return { parts[0].toInt(), parts[1].toInt() };
}

Expected Frame(bool sent, qint64 tick, Type type, Numbers numbers = {}, bool corrupted = false)
{
    Expected frame;
    frame.sent = sent;
    frame.tick = tick;
    frame.type = type;
    frame.number = numbers.number;
    frame.bit = numbers.bit;
    frame.corrupted = corrupted;
    return frame;
}

// Units start at left edge 100 on the upper lane and 340 on the lower one; one pixel a step.
constexpr int kRightStart = 100, kLeftStart = 340;

Frames QuestionFrames(const quiz::AnimaScript& script, const QString& answer)
{
    Frames frames;
    qint64 tick = 0;
    for (const quiz::AnimaStep& step : script.steps) {
        const QString label = ui::Text(step.first);
        const Type type = step.second == quiz::ZpSE ? Type::Fisu : Type::Msu;
        const Numbers numbers = Split(label.contains(u'?') ? answer : label);
        switch (step.kind) {
        case quiz::AnimaStepKind::Row:
            break;
        case quiz::AnimaStepKind::Right:
            frames << Frame(true, tick, type, numbers);
            tick += std::max(0, step.place - kRightStart);
            break;
        case quiz::AnimaStepKind::Left:
            tick += std::max(0, kLeftStart - step.place);
            frames << Frame(false, tick, type, numbers);
            break;
        case quiz::AnimaStepKind::Corrupted:
            frames << Frame(true, tick, type, {}, true);
            tick += std::max(0, step.place - kRightStart);
            break;
        }
    }
    return frames;
}

// Two ticks a pixel; the acknowledgements of B are fill-in units, the corrupted unit is "11 1".
Frames MethodFrames(std::span<const theory::MethodStep> script)
{
    constexpr int kTicksPerPixel = 2;
    struct Walk
    {
        Frames& frames;
        qint64& tick;
        void operator()(const theory::UnitForward& unit)
        {
            frames << Frame(true, tick, Type::Msu, Split(unit.label.toString()));
            tick += kTicksPerPixel * std::max(0, unit.xEnd - kRightStart);
        }
        void operator()(const theory::UnitBack& unit)
        {
            tick += kTicksPerPixel * std::max(0, kLeftStart - unit.xEnd);
            frames << Frame(false, tick, Type::Fisu, Split(unit.label.toString()));
        }
        void operator()(const theory::UnitCorrupted& unit)
        {
            frames << Frame(true, tick, Type::Msu, { 11, 1 }, true);
            tick += kTicksPerPixel * std::max(0, unit.xEnd - kRightStart);
        }
        void operator()(const theory::Pause& pause) { tick += pause.ticks; }
        void operator()(const theory::MethodFrame&) { }
        void operator()(const theory::BufferEntry&) { }
        void operator()(const theory::ClearBox&) { }
    };
    Frames frames;
    qint64 tick = 0;
    for (const theory::MethodStep& step : script)
        std::visit(Walk { frames, tick }, step);
    return frames;
}

// A transit crosses 170 pixels at a tick a pixel; a stage pauses after its units.
Frames AlignmentFrames()
{
    constexpr int kTransit = 170;
    Frames frames;
    qint64 tick = 0;
    // The first unit of each stage tells the stage's margin texts; the one after the failure
    // mark, the failure too.
    QStringList says;
    for (const theory::AlignmentStage& stage : theory::AlignmentStages()) {
        if (stage.failureMark)
            says << "Отказ звена";
        for (const theory::MarginText& text : stage.texts)
            says << text.text.toString();
        for (const theory::Transit& transit : stage.units) {
            const QString name = transit.name.toString();
            const bool sent = transit.direction == 1;
            Expected frame = Frame(sent, sent ? tick : tick + kTransit,
                name == u"MSU"        ? Type::Msu
                    : name == u"FISU" ? Type::Fisu
                                      : Type::Lssu);
            if (frame.type == Type::Lssu)
                frame.status = name == u"SIO" ? 0 : name == u"SIN" ? 1 : name == u"SIOS" ? 3 : -1;
            frame.says = says;
            says.clear();
            frames << frame;
            tick += kTransit;
        }
        tick += stage.pause;
    }
    return frames;
}

struct Decoded
{
    double epoch = 0;
    int p2pDir = -1, flagsDirection = -1;
    int bsn = -1, bib = -1, fsn = -1, fib = -1, li = -1;
    std::optional<int> sf, serviceIndicator;
    bool crcError = false;
    std::optional<int> fcsStatus; // 0 bad, 1 good
    QString comment;
    QString expert;
};

const QStringList kFields { "frame.time_epoch", "frame.p2p_dir", "frame.packet_flags_direction",
    "mtp2.bsn", "mtp2.bib", "mtp2.fsn", "mtp2.fib", "mtp2.li", "mtp2.sf", "mtp3.service_indicator",
    "frame.packet_flags_crc_error", "mtp2.fcs_16.status", "frame.comment", "_ws.expert.message" };

// Wireshark's preference for MTP2 frames that end in their FCS, which it then checks.
const QString kFcsPreference = QStringLiteral("mtp2.capture_contains_frame_check_sequence:TRUE");

std::optional<int> Number(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 0);
    return ok ? std::optional(value) : std::nullopt;
}

QList<Decoded> Tshark(const QString& file, QString& error)
{
    QStringList arguments { "-o", kFcsPreference, "-r", file, "-T", "fields", "-E", "separator=/t",
        "-E", "occurrence=a" };
    for (const QString& field : kFields)
        arguments << "-e" << field;
    QProcess process;
    process.start(QStringLiteral(OKS7_TSHARK), arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        error = QString::fromLocal8Bit(process.readAllStandardError());
        return {};
    }
    QList<Decoded> frames;
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    for (const QString& line : out.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split(u'\t');
        if (f.size() != kFields.size()) {
            error = "unexpected line: " + line;
            return {};
        }
        Decoded d;
        d.epoch = f[0].toDouble();
        d.p2pDir = Number(f[1]).value_or(-1);
        d.flagsDirection = Number(f[2]).value_or(-1);
        d.bsn = Number(f[3]).value_or(-1);
        d.bib = Number(f[4]).value_or(-1);
        d.fsn = Number(f[5]).value_or(-1);
        d.fib = Number(f[6]).value_or(-1);
        d.li = Number(f[7]).value_or(-1);
        d.sf = Number(f[8]);
        d.serviceIndicator = Number(f[9]);
        d.crcError = f[10] == u"1";
        d.fcsStatus = Number(f[11]);
        d.comment = f[12];
        d.expert = f[13];
        frames << d;
    }
    return frames;
}

QString Exported()
{
    static QTemporaryDir temp;
    static const QString dir = temp.filePath("captures");
    static const bool done = [] {
        QProcess process;
        QProcessEnvironment environment;
        environment.insert("PATH", qEnvironmentVariable("PATH"));
        environment.insert("HOME", QDir::tempPath());
        process.setProcessEnvironment(environment); // no display
        process.start(QStringLiteral(OKS7_BINARY), { "--export-pcap", dir });
        return process.waitForFinished(300000) && process.exitCode() == 0;
    }();
    return done ? dir : QString();
}

} // namespace

Q_DECLARE_METATYPE(Frames)

class AnimaCapturesTsharkTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(!Exported().isEmpty()); }

    void decodes_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<Frames>("frames");
        // A path's one unit leaves for level 1 when its column has been built: MSU after M1 to
        // M4 (330 + 669 + 210 + 513 ticks), LSSU after L1 to L5 (530 + 150 + 926 + 225 + 713),
        // FISU after F1 to F3 (970 + 270 + 713).
        QTest::newRow("lab2-msu-path")
            << "lab2-msu-path.pcapng" << Frames { Frame(true, 1722, Type::Msu) };
        Expected lssu = Frame(true, 2544, Type::Lssu);
        lssu.status = 0;
        QTest::newRow("lab2-lssu-path") << "lab2-lssu-path.pcapng" << Frames { lssu };
        QTest::newRow("lab2-fisu-path")
            << "lab2-fisu-path.pcapng" << Frames { Frame(true, 1953, Type::Fisu) };
        QTest::newRow("lab2-alignment") << "lab2-alignment.pcapng" << AlignmentFrames();
        QTest::newRow("lab3-pcr") << "lab3-pcr.pcapng" << MethodFrames(theory::PcrScript());
        QTest::newRow("lab4-basic-method")
            << "lab4-basic-method.pcapng" << MethodFrames(theory::BaseScript());
        int rows = 0;
        for (const LabRow& row : kLabs) {
            const int lab = row.nomer;
            const Bank& bank = *row.bank;
            for (const quiz::AnimaScript& script : quiz::AnimaScripts()) {
                QStringList positions;
                QString answer;
                for (int position = 0; position < BankSize; ++position) {
                    const vopr& question = bank[std::size_t(position)];
                    if (question.anima != script.anima || question.vybor || question.image > 0)
                        continue;
                    if (positions.isEmpty())
                        answer = question.otvet[0];
                    positions << QString("q%1").arg(position + 1); // numbered from 1
                }
                if (positions.isEmpty())
                    continue;
                const QString file = QString("lab%1-%2-anima%3.pcapng")
                                         .arg(lab)
                                         .arg(positions.join('-'))
                                         .arg(script.anima);
                QTest::newRow(qPrintable(file)) << file << QuestionFrames(script, answer);
                ++rows;
            }
        }
        QCOMPARE(rows, 37);
    }
    void decodes()
    {
        QFETCH(QString, file);
        QFETCH(Frames, frames);
        QString error;
        const QList<Decoded> decoded = Tshark(QDir(Exported()).filePath(file), error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(decoded.size(), frames.size());
        for (qsizetype i = 0; i < frames.size(); ++i) {
            const Expected& want = frames[i];
            const Decoded& got = decoded[i];
            const QByteArray where = QString("%1 frame %2").arg(file).arg(i + 1).toUtf8();
            QVERIFY2(qRound64(got.epoch * 1e6) == want.tick * 5000, where);
            QVERIFY2(got.p2pDir == (want.sent ? 0 : 1), where); // from the packet's flags
            QVERIFY2(got.flagsDirection == (want.sent ? 2 : 1), where);
            switch (want.type) {
            case Type::Fisu:
                QVERIFY2(got.li == 0, where);
                break;
            case Type::Lssu:
                QVERIFY2(got.li == 1 && got.sf == want.status, where);
                break;
            case Type::Msu:
                QVERIFY2(got.li > 2 && got.serviceIndicator == 1, where);
                break;
            }
            if (want.number) {
                QVERIFY2((want.sent ? got.fsn : got.bsn) == *want.number, where);
                QVERIFY2((want.sent ? got.fib : got.bib) == *want.bit, where);
            }
            QVERIFY2(got.crcError == want.corrupted, where);
            // Wireshark's own check of the FCS finds the corrupted unit's wrong and every other
            // one right.
            QVERIFY2(got.fcsStatus == (want.corrupted ? 0 : 1), where);
            if (want.corrupted) {
                QVERIFY2(got.expert.startsWith(capture::CorruptedComment() + u','), where);
                QVERIFY2(got.expert.contains("FCS 16 Error"), qPrintable(got.expert));
            } else if (want.says.isEmpty()) {
                QCOMPARE(got.expert, QString());
            }
            QCOMPARE(got.comment.isEmpty(), want.says.isEmpty() && !want.corrupted);
            for (const QString& text : want.says)
                QVERIFY2(got.comment.contains(text), qPrintable(where + ": " + got.comment));
        }
    }

    // The numbers of the question animations whose buffers and labels were mended, as Wireshark
    // reads them: the unit sent is the one the buffer holds, and each acknowledgement that erases
    // a row carries that row's number.
    void mendedNumbers_data()
    {
        QTest::addColumn<int>("anima");
        QTest::addColumn<int>("frame"); // from 1
        QTest::addColumn<bool>("sent"); // by A: FSN and FIB; else B's BSN and BIB
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("bit");
        QTest::addColumn<bool>("corrupted");
        const struct
        {
            int anima, frame;
            bool sent;
            int number, bit;
            bool corrupted;
            const char* what;
        } rows[] = {
            { 338, 2, false, 49, 1, false, "BSN 49 erases row 113" },
            { 338, 3, true, 50, 1, false, "then 50 goes" },
            { 338, 5, false, 51, 1, false, "BSN 51 erases 50 and 51" },
            { 451, 2, false, 12, 1, false, "BSN 12 erases row 113" },
            { 451, 3, true, 13, 1, false, "then 13 goes" },
            { 451, 6, false, 15, 1, false, "BSN 15 erases 13, 14 and 15" },
            { 431, 1, true, 19, 0, false, "the unit of row 113" },
            { 431, 2, false, 19, 0, false, "acknowledged as sent" },
            { 431, 3, true, 20, 0, false, "the next in sequence" },
            { 431, 5, true, 21, 0, true, "corrupted: row 77, one above 20" },
            { 431, 6, false, 20, 1, false, "negative acknowledgement, as the key" },
            { 442, 5, true, 34, 1, false, "the unit of row 101 with its bit" },
            { 442, 6, false, 34, 1, false, "acknowledged with that bit" },
        };
        for (const auto& r : rows) {
            QTest::addRow("%d frame %d: %s", r.anima, r.frame, r.what)
                << r.anima << r.frame << r.sent << r.number << r.bit << r.corrupted;
        }
    }
    void mendedNumbers()
    {
        QFETCH(int, anima);
        QFETCH(int, frame);
        QFETCH(bool, sent);
        QFETCH(int, number);
        QFETCH(int, bit);
        QFETCH(bool, corrupted);
        QString file;
        for (const capture::AnimaCapture& capture : capture::AnimaCaptures()) {
            if (capture.anima == anima)
                file = capture.fileName;
        }
        QVERIFY(!file.isEmpty());
        QString error;
        const QList<Decoded> decoded = Tshark(QDir(Exported()).filePath(file), error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(frame <= decoded.size());
        const Decoded& got = decoded[frame - 1];
        QCOMPARE(got.p2pDir, sent ? 0 : 1);
        QCOMPARE(sent ? got.fsn : got.bsn, number);
        QCOMPARE(sent ? got.fib : got.bib, bit);
        QCOMPARE(got.crcError, corrupted);
    }

    // Nothing else in the folder: one file an animation.
    void writesOnlyTheseFiles() { QCOMPARE(QDir(Exported()).entryList(QDir::Files).size(), 43); }
};

QTEST_GUILESS_MAIN(AnimaCapturesTsharkTest)
#include "AnimaCaptures_tshark_test.moc"
