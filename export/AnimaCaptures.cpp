#include "AnimaCaptures.h"

#include "Pcapng.h"
#include "banks/Labs.h"
#include "canvas/Chart.h"
#include "canvas/Pacer.h"
#include "quiz/drawings/QuestionAnimas.h"
#include "theory/drawings/Alignment.h"
#include "theory/drawings/Methods.h"
#include "theory/drawings/SignalPaths.h"
#include "ui/Text.h"

#include <QRegularExpression>
#include <map>
#include <optional>

namespace capture {

namespace {

// The two stations' point codes and the link between them.
constexpr quint16 kPointA = 1, kPointB = 2;
constexpr quint16 kLink = 0;
const QByteArray kTestPattern = QByteArrayLiteral("OKS7");

// A sequence number and an indicator bit as the animations write them: "49  1", "11 1", "36 0".
struct Numbers
{
    int number = 0, bit = 0;
};

std::optional<Numbers> ParseNumbers(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d{1,3})\\s+([01])\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch() || match.captured(1).toInt() > 127)
        return std::nullopt;
    return Numbers { match.captured(1).toInt(), match.captured(2).toInt() };
}

int Next(int sequenceNumber)
{
    return (sequenceNumber + 1) % 128;
}

struct Kind
{
    UnitType type = UnitType::Msu;
    LinkStatus status = LinkStatus::O;
};

// The kind by the name an animation writes beside a unit.
std::optional<Kind> KindNamed(const QString& name)
{
    static const std::map<QString, Kind> kinds {
        { ui::Text(quiz::ZNSE), { UnitType::Msu } },
        { ui::Text(quiz::ZHSE), { UnitType::Msu } },
        { QStringLiteral("MSU"), { UnitType::Msu } },
        { ui::Text(quiz::ZpSE), { UnitType::Fisu } },
        { QStringLiteral("FISU"), { UnitType::Fisu } },
        { QStringLiteral("SIO"), { UnitType::Lssu, LinkStatus::O } },
        { QStringLiteral("SIN"), { UnitType::Lssu, LinkStatus::N } },
        { QStringLiteral("SIE"), { UnitType::Lssu, LinkStatus::E } },
        { QStringLiteral("SIOS"), { UnitType::Lssu, LinkStatus::OS } },
        { QStringLiteral("SIPO"), { UnitType::Lssu, LinkStatus::PO } },
        { QStringLiteral("SIB"), { UnitType::Lssu, LinkStatus::B } },
    };
    const auto found = kinds.find(name);
    return found == kinds.end() ? std::nullopt : std::optional(found->second);
}

// Level 2's own numbers of one station: the last forward sequence number it sent and its forward
// indicator. A link starts (and after alignment starts again) from 127 and 1.
struct Station
{
    int fsn = 127, fib = 1;
};

class Interpreter
{
public:
    explicit Interpreter(const QString& answer)
        : m_answer(answer)
    {
    }

    void Add(const scenes::ShownRow& row)
    {
        if (const auto numbers = ParseNumbers(row.sequenceNumber + u' ' + row.indicator))
            m_rowSinceA = numbers;
    }

    void Add(const scenes::ShownUnit& shown)
    {
        const int frameNo = int(m_recording.frames.size()) + 1;
        const Kind kind = KindOf(shown);
        if (kind.type == UnitType::Lssu)
            m_a = m_b = Station {};
        std::optional<Numbers> numbers = ParseNumbers(shown.label);
        if (!numbers && shown.label.contains(u'?'))
            numbers = FromAnswer(frameNo, shown.fromA);
        if (!numbers && shown.label.contains(u'X'))
            numbers = FromSequence(frameNo);

        CapturedFrame frame;
        frame.sent = shown.fromA;
        frame.tick = shown.fromA ? shown.setOff : shown.arrival;
        frame.corrupted = shown.corrupted;
        frame.phase = shown.phase;
        SignalUnit& unit = frame.unit;
        unit.type = kind.type;
        Station& own = shown.fromA ? m_a : m_b;
        const Station& other = shown.fromA ? m_b : m_a;
        // A shows the numbers it sends, B the ones it acknowledges.
        if (shown.fromA && numbers) {
            own.fsn = numbers->number;
            own.fib = numbers->bit;
        } else if (kind.type == UnitType::Msu) {
            own.fsn = Next(own.fsn);
        }
        unit.fsn = own.fsn;
        unit.fib = own.fib;
        unit.bsn = !shown.fromA && numbers ? numbers->number : other.fsn;
        unit.bib = !shown.fromA && numbers ? numbers->bit : other.fib;
        if (kind.type == UnitType::Lssu) {
            unit.status = StatusField(kind.status);
        } else if (kind.type == UnitType::Msu) {
            m_messages = true;
            unit.sio = kTestAndMaintenance; // international network, national spare bits 0
            unit.sif = shown.fromA ? LinkTestMessage(false, kPointB, kPointA, kLink, kTestPattern)
                                   : LinkTestMessage(true, kPointA, kPointB, kLink, kTestPattern);
        }
        if (shown.fromA)
            m_rowSinceA.reset();
        m_recording.frames.push_back(frame);
    }

    Recording Finish()
    {
        QStringList notes;
        notes << QStringLiteral(
            "Запись сделана на стороне ПСа (станция A, слева): её единицы помечены как "
            "отправленные (sent) и стоят в момент отправки, единицы от ПСb — как принятые и стоят "
            "в момент прихода. Время — такты анимации по 5 мс от её начала.");
        notes << QStringLiteral(
            "Каждый кадр кончается проверочной комбинацией (FCS), как её передаёт уровень 2; "
            "у искажённой единицы она неверна. Чтобы Wireshark её проверял и не считал частью "
            "единицы, включите параметр MTP2 «Assume packets have FCS» "
            "(mtp2.capture_contains_frame_check_sequence).");
        notes << QStringLiteral(
            "Номера, которых анимация не показывает: звено начинает с ППН 127 и ПБИ 1 (так "
            "же после фазирования), каждая ЗНСЕ (MSU) станции увеличивает её ППН на 1, "
            "ОПН и ОБИ повторяют ППН и ПБИ последней единицы встречной станции.");
        if (m_messages)
            notes << QStringLiteral(
                "Каждая ЗНСЕ (MSU) несёт сообщение проверки звена: SLTM от ПСа (код пункта 1) к "
                "ПСb (код пункта 2), SLTA в обратную сторону.");
        notes << m_notes;
        m_recording.notes = notes;
        return m_recording;
    }

private:
    Kind KindOf(const scenes::ShownUnit& shown)
    {
        if (const auto named = KindNamed(shown.kind))
            return *named;
        if (shown.fields.contains(QStringLiteral("SIO")))
            return { UnitType::Msu };
        if (shown.fields.contains(QStringLiteral("SF"))) {
            AddNoteOnce(QStringLiteral("Состояние звена в поле SF анимация не называет: здесь SIO "
                                       "(«вне фазирования»), с которого начинается фазирование."));
            return { UnitType::Lssu, LinkStatus::O };
        }
        if (!shown.fields.isEmpty())
            return { UnitType::Fisu };
        if (shown.fromA)
            return { UnitType::Msu };
        AddNoteOnce(QStringLiteral("Подтверждения ПСb анимация не называет: здесь это ЗПСЕ (FISU), "
                                   "ведь своих сообщений у ПСb нет."));
        return { UnitType::Fisu };
    }

    std::optional<Numbers> FromAnswer(int frameNo, bool fromA)
    {
        const auto numbers = ParseNumbers(m_answer);
        if (!numbers) {
            m_recording.error
                = QStringLiteral("кадр %1: ответ на вопрос не заполняет «??  ?»").arg(frameNo);
            return std::nullopt;
        }
        m_notes << QStringLiteral("Кадр %1: вместо «??  ?» — %2 %3, %4 %5, как в ответе на вопрос.")
                       .arg(frameNo)
                       .arg(fromA ? QStringLiteral("ППН") : QStringLiteral("ОПН"))
                       .arg(numbers->number)
                       .arg(fromA ? QStringLiteral("ПБИ") : QStringLiteral("ОБИ"))
                       .arg(numbers->bit);
        return numbers;
    }

    // The buffer row written for it, else the unit after A's last one.
    Numbers FromSequence(int frameNo)
    {
        const Numbers numbers = m_rowSinceA.value_or(Numbers { Next(m_a.fsn), m_a.fib });
        m_notes << QStringLiteral("Кадр %1: вместо «XX X» — ППН %2, ПБИ %3, %4.")
                       .arg(frameNo)
                       .arg(numbers.number)
                       .arg(numbers.bit)
                       .arg(m_rowSinceA
                               ? QStringLiteral("как в строке буфера, записанной перед ней")
                               : QStringLiteral("следующая по порядку единица ПСа"));
        return numbers;
    }

    void AddNoteOnce(const QString& note)
    {
        if (!m_notes.contains(note))
            m_notes << note;
    }

    QString m_answer;
    Station m_a, m_b;
    std::optional<Numbers> m_rowSinceA;
    bool m_messages = false;
    QStringList m_notes;
    Recording m_recording;
};

AnimaCapture Theory(const char* fileName, const char* title, void (*play)(canvas::Chart&))
{
    AnimaCapture capture;
    capture.fileName = QString::fromLatin1(fileName);
    capture.title = QString::fromUtf8(title);
    capture.play = play;
    return capture;
}

// The question animations that the labs' banks show, lab by lab, by id.
void AddQuestionAnimas(std::vector<AnimaCapture>& captures)
{
    for (const LabRow& row : kLabs) {
        const int lab = row.nomer;
        const Bank& bank = *row.bank;
        std::map<qint32, AnimaCapture> byId;
        for (int position = 0; position < BankSize; ++position) {
            const vopr& question = bank[std::size_t(position)];
            if (KindOf(question) != VoprKind::TypedWithAnima
                || !quiz::HasAnimaScript(question.anima))
                continue;
            AnimaCapture& capture = byId[question.anima];
            if (capture.questions.isEmpty()) {
                capture.anima = question.anima;
                capture.answer = question.otvet[0];
                const qint32 id = question.anima;
                capture.play = [id](canvas::Chart& chart) {
                    quiz::DrawAnimaFrame(chart);
                    quiz::PlayAnimaScript(chart, id);
                };
            }
            capture.questions << position;
        }
        for (auto& [id, capture] : byId) {
            // Numbered from 1, as the LMS exports and the item analysis name the questions.
            QStringList positions;
            for (const int position : capture.questions)
                positions << QStringLiteral("q%1").arg(position + 1);
            capture.fileName = QStringLiteral("lab%1-%2-anima%3.pcapng")
                                   .arg(lab)
                                   .arg(positions.join(u'-'))
                                   .arg(id);
            capture.title = QStringLiteral("лаб. %1, анимация %2 к вопросу %3")
                                .arg(lab)
                                .arg(id)
                                .arg(positions.join(QStringLiteral(", ")).remove(u'q'));
            captures.push_back(capture);
        }
    }
}

} // namespace

std::vector<AnimaCapture> AnimaCaptures()
{
    std::vector<AnimaCapture> captures {
        Theory(
            "lab2-msu-path.pcapng", "лаб. 2: путь ЗНСЕ (MSU) через уровень 2", theory::BBMSUClick),
        Theory("lab2-lssu-path.pcapng", "лаб. 2: путь LSSU через уровень 2", theory::BBLSSUClick),
        Theory("lab2-fisu-path.pcapng", "лаб. 2: путь ЗПСЕ (FISU) через уровень 2",
            theory::BBFISUClick),
        Theory(
            "lab2-alignment.pcapng", "лаб. 2: вхождение в связь (фазирование)", theory::BBFasClick),
        Theory("lab3-pcr.pcapng", "лаб. 3: метод превентивного циклического повторения",
            theory::BBPCPClick),
        Theory("lab4-basic-method.pcapng", "лаб. 4: основной (базовый) метод защиты от ошибок",
            theory::BBBaseClick),
    };
    AddQuestionAnimas(captures);
    return captures;
}

std::vector<scenes::ShownEvent> PlayAndLog(const AnimaCapture& anima)
{
    canvas::ScopedPacer<canvas::InstantPacer> pacer;
    canvas::Chart chart;
    chart.resize(497, 266); // room for every animation's drawing
    scenes::UnitLog log([&pacer] { return pacer->Ticks(); });
    anima.play(chart);
    return log.Events();
}

Recording Interpret(std::span<const scenes::ShownEvent> events, const QString& answer)
{
    Interpreter interpreter(answer);
    for (const scenes::ShownEvent& event : events)
        std::visit([&](const auto& shown) { interpreter.Add(shown); }, event);
    return interpreter.Finish();
}

Recording Record(const AnimaCapture& anima)
{
    return Interpret(PlayAndLog(anima), anima.answer);
}

QString CorruptedComment()
{
    return QStringLiteral("искажена при передаче: приёмник её отбрасывает");
}

namespace {

// The phase a frame opens, and what became of a corrupted one.
QString FrameComment(const CapturedFrame& frame)
{
    QStringList lines;
    if (!frame.phase.isEmpty())
        lines << frame.phase;
    if (frame.corrupted)
        lines << CorruptedComment();
    return lines.join(u'\n');
}

} // namespace

QByteArray CaptureFile(const AnimaCapture& anima, const Recording& recording)
{
    const QString comment
        = QStringLiteral("ОКС №7, %1.\n").arg(anima.title) + recording.notes.join(u'\n');
    PcapngWriter writer(
        kMtp2, QStringLiteral("ПСа — ПСb"), comment, QStringLiteral("oks7 " OKS7_VERSION));
    for (const CapturedFrame& frame : recording.frames) {
        quint32 flags = frame.sent ? PcapngWriter::kOutbound : PcapngWriter::kInbound;
        if (frame.corrupted)
            flags |= PcapngWriter::kCrcError;
        writer.AddPacket(frame.tick * canvas::kTickMs * 1000,
            WithFcs(Mtp2Octets(frame.unit), frame.corrupted), flags, FrameComment(frame));
    }
    return writer.Bytes();
}

lms::ExportResult ExportCaptures(const QString& dir)
{
    std::vector<lms::ExportFile> files;
    for (const AnimaCapture& anima : AnimaCaptures()) {
        files.push_back({ anima.fileName, anima.title, [anima](QString& error) {
                             const Recording recording = Record(anima);
                             error = recording.error;
                             return error.isEmpty() ? CaptureFile(anima, recording) : QByteArray();
                         } });
    }
    return lms::WriteExportFiles(dir, files);
}

} // namespace capture
