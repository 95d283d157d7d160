#include "ResultRecord.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <array>
#include <cmath>

namespace results {

namespace {

const QString kFormat = QStringLiteral("oks7-result");

struct KindRow
{
    VoprKind kind;
    const char* name;
};
constexpr std::array<KindRow, 4> kKinds { {
    { VoprKind::PlainTyped, "typed" },
    { VoprKind::TypedWithImage, "image" },
    { VoprKind::TypedWithAnima, "animation" },
    { VoprKind::Choice, "choice" },
} };

QJsonObject AnswerToJson(const Answer& a)
{
    QJsonObject o;
    o[u"index"] = a.index;
    o[u"kind"] = KindName(a.kind);
    if (a.kind == VoprKind::Choice) {
        QJsonArray ticked;
        for (int k : a.ticked)
            ticked.append(k);
        o[u"reply"] = ticked;
    } else {
        o[u"reply"] = a.typed;
    }
    o[u"right"] = a.right;
    return o;
}

// Reads the fields of one object, remembering the first that is missing or of the wrong type.
class Fields
{
public:
    explicit Fields(const QJsonObject& o)
        : m_o(o)
    {
    }
    QString Text(const char* key) { return Take(key, QJsonValue::String).toString(); }
    bool Flag(const char* key) { return Take(key, QJsonValue::Bool).toBool(); }
    double Number(const char* key) { return Take(key, QJsonValue::Double).toDouble(); }
    // A whole number in [low, high].
    int Whole(const char* key, int low, int high)
    {
        const double d = Number(key);
        // Not a cast out of range (undefined): a bad number reads as `low`, the record rejected.
        if (!(d == std::floor(d) && d >= low && d <= high)) {
            if (m_bad.isEmpty())
                m_bad = QStringLiteral("%1 вне пределов").arg(QLatin1String(key));
            return low;
        }
        return int(d);
    }
    QDateTime Time(const char* key)
    {
        const QString text = Text(key);
        QDateTime t = QDateTime::fromString(text, Qt::ISODate);
        if (m_bad.isEmpty() && !t.isValid())
            m_bad = QStringLiteral("%1 не дата и время").arg(QLatin1String(key));
        return t;
    }
    QJsonValue Take(const char* key, QJsonValue::Type type)
    {
        const QJsonValue v = m_o.value(QLatin1String(key));
        if (m_bad.isEmpty() && v.type() != type)
            m_bad = (v.isUndefined() ? QStringLiteral("нет поля %1")
                                     : QStringLiteral("поле %1 не того типа"))
                        .arg(QLatin1String(key));
        return v;
    }
    void Fail(const QString& why)
    {
        if (m_bad.isEmpty())
            m_bad = why;
    }
    const QString& Bad() const { return m_bad; }

private:
    const QJsonObject& m_o;
    QString m_bad;
};

std::optional<Answer> AnswerFromJson(const QJsonValue& value, QString& why)
{
    const QJsonObject o = value.toObject();
    Fields f(o);
    Answer a;
    a.index = f.Whole("index", 0, BankSize - 1);
    const std::optional<VoprKind> kind = KindFromName(f.Text("kind"));
    if (!kind)
        f.Fail(QStringLiteral("вид вопроса неизвестен"));
    a.kind = kind.value_or(VoprKind::PlainTyped);
    if (a.kind == VoprKind::Choice) {
        for (const QJsonValue& k : f.Take("reply", QJsonValue::Array).toArray()) {
            if (!k.isDouble() || k.toDouble() < 1 || k.toDouble() > 7)
                f.Fail(QStringLiteral("в ответе не номер варианта"));
            a.ticked.append(k.toInt());
        }
    } else {
        a.typed = f.Text("reply");
    }
    a.right = f.Flag("right");
    if (!value.isObject())
        f.Fail(QStringLiteral("не объект"));
    why = f.Bad();
    return why.isEmpty() ? std::optional(a) : std::nullopt;
}

ReadResult Rejected(Rejection r, const QString& why)
{
    return { std::nullopt, r, why };
}

} // namespace

QString ProgramVersion()
{
    return QStringLiteral(OKS7_VERSION);
}

QString KindName(VoprKind kind)
{
    for (const KindRow& row : kKinds) {
        if (row.kind == kind)
            return QLatin1String(row.name);
    }
    return {};
}

std::optional<VoprKind> KindFromName(const QString& name)
{
    for (const KindRow& row : kKinds) {
        if (name == QLatin1String(row.name))
            return row.kind;
    }
    return std::nullopt;
}

QString IsoWithOffset(const QDateTime& time)
{
    const int offset = time.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))
        + QStringLiteral("%1%2:%3")
              .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
              .arg(minutes / 60, 2, 10, QLatin1Char('0'))
              .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QByteArray ToJson(const Record& r)
{
    QJsonObject o;
    o[u"format"] = kFormat;
    o[u"formatVersion"] = FormatVersion;
    o[u"surname"] = r.surname;
    o[u"group"] = r.group;
    o[u"lab"] = r.lab;
    o[u"labTitle"] = r.labTitle;
    o[u"asked"] = r.asked;
    o[u"right"] = r.right;
    o[u"wrong"] = r.wrong;
    o[u"grade"] = r.grade;
    o[u"shownTime"] = r.shownTime;
    o[u"elapsedSeconds"] = std::round(r.elapsedSeconds * 1000) / 1000;
    o[u"started"] = IsoWithOffset(r.started);
    o[u"finished"] = IsoWithOffset(r.finished);
    o[u"host"] = r.host;
    o[u"version"] = r.version;
    if (!r.bankDigest.isEmpty())
        o[u"bankDigest"] = r.bankDigest;
    QJsonArray answers;
    for (const Answer& a : r.answers)
        answers.append(AnswerToJson(a));
    o[u"answers"] = answers;
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

ReadResult FromJson(const QByteArray& json)
{
    if (json.isEmpty())
        return { std::nullopt, Rejection::NotAResult, QStringLiteral("пустой файл"), false };
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        // An object cut short or spoilt: most likely a record written by a dying machine.
        if (json.trimmed().startsWith('{'))
            return { std::nullopt, Rejection::Damaged,
                QStringLiteral("повреждён: %1, байт %2").arg(error.errorString()).arg(error.offset),
                false };
        return { std::nullopt, Rejection::NotAResult, QStringLiteral("не файл результата"), false };
    }
    const QJsonObject o = doc.object();
    if (!doc.isObject() || o.value(u"format").toString() != kFormat)
        return Rejected(Rejection::NotAResult, QStringLiteral("не файл результата"));
    const QJsonValue version = o.value(u"formatVersion");
    if (!version.isDouble() || version.toDouble() < 1)
        return Rejected(Rejection::Damaged, QStringLiteral("повреждён: formatVersion"));
    if (version.toDouble() > FormatVersion)
        return Rejected(Rejection::NewerFormat,
            QStringLiteral("более новый формат (%1; программа читает до %2)")
                .arg(version.toDouble())
                .arg(FormatVersion));

    Fields f(o);
    Record r;
    r.surname = f.Text("surname");
    r.group = f.Text("group");
    r.lab = f.Whole("lab", 1, kLabCount);
    r.labTitle = f.Text("labTitle");
    r.asked = f.Whole("asked", 0, BankSize);
    r.right = f.Whole("right", 0, BankSize);
    r.wrong = f.Whole("wrong", 0, BankSize);
    r.grade = f.Text("grade");
    r.shownTime = f.Text("shownTime");
    r.elapsedSeconds = f.Number("elapsedSeconds");
    r.started = f.Time("started");
    r.finished = f.Time("finished");
    r.host = f.Text("host");
    r.version = f.Text("version");
    if (o.contains(u"bankDigest"))
        r.bankDigest = f.Text("bankDigest");
    int rightAnswers = 0;
    const QJsonArray answers = f.Take("answers", QJsonValue::Array).toArray();
    r.answers.reserve(std::min<qsizetype>(answers.size(), BankSize));
    for (const QJsonValue& v : answers) {
        QString why;
        const std::optional<Answer> a = AnswerFromJson(v, why);
        if (!a) {
            f.Fail(QStringLiteral("ответ %1: %2").arg(r.answers.size() + 1).arg(why));
            break;
        }
        rightAnswers += a->right;
        r.answers.append(*a);
    }
    if (r.grade.size() != 1 || r.grade < u"2" || r.grade > u"5")
        f.Fail(QStringLiteral("оценка вне пределов"));
    if (r.right + r.wrong != r.asked || r.answers.size() != r.asked || rightAnswers != r.right)
        f.Fail(QStringLiteral("числа верных и неверных не сходятся с ответами"));
    if (!f.Bad().isEmpty())
        return Rejected(Rejection::Damaged, QStringLiteral("повреждён: ") + f.Bad());
    return { r, Rejection::NotAResult, {} };
}

} // namespace results
