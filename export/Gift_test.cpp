#include "Gift.h"
#include "LmsFixture.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <cmath>
#include <optional>
#include <span>

// The GIFT files read back by the format's grammar, as the LMS reads them: questions are
// paragraphs, "//" lines are comments, a backslash escapes \ ~ = # { } : and "\n" is a line break,
// "::name::" names a question, "[plain]" gives its text format, the answers stand in { }, "~"
// marks a choice and "=" a right answer, and "%w%" weighs one. Texts and answers are trimmed.
namespace {

struct GiftAnswer
{
    QString text;
    std::optional<double> weight; // none: no %weight%
    bool equals = false; // written "=answer"
};

struct GiftQuestion
{
    QString name, format, text;
    bool choice = false;
    bool single = false;
    QList<GiftAnswer> answers;
};

struct GiftFile
{
    QStringList categories;
    QList<GiftQuestion> questions;
    QString error;
};

// Escaped characters stand in as private-use ones while the structure is read, as the LMS
// does with its placeholders.
constexpr char16_t kEscapedBase = 0xE000;

QString Protect(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\' && i + 1 < text.size()
            && QStringView(u"\\~=#{}:n").contains(text[i + 1])) {
            out += QChar(char16_t(kEscapedBase + text[i + 1].unicode()));
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

QString Unprotect(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        if (c.unicode() >= kEscapedBase && c.unicode() < kEscapedBase + 128) {
            const char16_t original = char16_t(c.unicode() - kEscapedBase);
            out += original == u'n' ? QChar(u'\n') : QChar(original);
        } else {
            out += c;
        }
    }
    return out;
}

GiftAnswer ReadAnswer(QString answer)
{
    // The LMS's pattern of a weight: up to two digits, a point and more digits, in % signs.
    static const QRegularExpression weight(QStringLiteral("^%\\-*([0-9]{1,2})\\.?([0-9]*)%"));
    GiftAnswer a;
    answer = answer.trimmed();
    if (answer.startsWith(u'=')) {
        a.equals = true;
        answer = answer.mid(1).trimmed();
    }
    if (weight.match(answer).hasMatch()) {
        const qsizetype end = answer.indexOf(u'%', 1);
        a.weight = answer.mid(1, end - 1).toDouble() / 100;
        answer = answer.mid(end + 1);
    }
    a.text = Unprotect(answer.section(u'#', 0, 0)).trimmed();
    return a;
}

GiftQuestion ReadQuestion(QString text, QString& error)
{
    GiftQuestion q;
    if (text.startsWith(QStringLiteral("::"))) {
        const qsizetype end = text.indexOf(QStringLiteral("::"), 2);
        q.name = Unprotect(text.mid(2, end - 2));
        text = text.mid(end + 2).trimmed();
    }
    const qsizetype open = text.indexOf(u'{'), close = text.indexOf(u'}');
    if (open < 0 || close < open || !text.endsWith(u'}')) {
        error = QStringLiteral("no answer section in: ") + Unprotect(text);
        return q;
    }
    QString answers = text.mid(open + 1, close - open - 1).trimmed();
    QString body = text.left(open);
    if (body.startsWith(u'[')) {
        q.format = body.mid(1, body.indexOf(u']') - 1);
        body = body.mid(body.indexOf(u']') + 1);
    }
    q.text = Unprotect(body).trimmed();

    q.choice = answers.contains(u'~');
    QStringList parts;
    if (q.choice) {
        q.single = answers.contains(u'=');
        parts = answers.replace(u'=', QStringLiteral("~=")).split(u'~');
    } else {
        parts = answers.split(u'=');
        for (qsizetype k = 1; k < parts.size(); ++k)
            parts[k].prepend(u'=');
    }
    for (const QString& part : parts) {
        if (!part.trimmed().isEmpty())
            q.answers.push_back(ReadAnswer(part));
    }
    return q;
}

GiftFile ReadGift(const QByteArray& data)
{
    GiftFile file;
    QStringList block;
    auto flush = [&] {
        QStringList kept;
        for (const QString& line : block)
            kept.push_back(line.trimmed().startsWith(QStringLiteral("//")) ? QString() : line);
        block.clear();
        const QString text = Protect(kept.join(u'\n').trimmed());
        if (text.isEmpty() || !file.error.isEmpty())
            return;
        if (text.startsWith(QStringLiteral("$CATEGORY:"))) {
            file.categories.push_back(text.mid(10).trimmed());
            return;
        }
        file.questions.push_back(ReadQuestion(text, file.error));
    };
    for (const QString& line : QString::fromUtf8(data).split(u'\n')) {
        if (line.trimmed().isEmpty())
            flush();
        else
            block.push_back(line);
    }
    flush();
    return file;
}

// A text as the LMS keeps it from GIFT: line breaks are LF, the ends trimmed.
QString Kept(const QString& text)
{
    return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed();
}

QStringList Kept(std::span<const QString> values)
{
    QStringList kept;
    for (const QString& v : values) {
        if (!v.isEmpty())
            kept.push_back(Kept(v));
    }
    return kept;
}

} // namespace

class GiftTest : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data()
    {
        QTest::addColumn<int>("lab");
        for (int n : { 1, 2, 3, 4 })
            QTest::addRow("lab %d", n) << n;
        QTest::newRow("special characters") << 9;
    }
    void roundTrip()
    {
        QFETCH(int, lab);
        const GiftFile gift = ReadGift(lms::GiftText(fixture::LabOrFixture(lab)));
        QVERIFY2(gift.error.isEmpty(), qPrintable(gift.error));
        QCOMPARE(gift.categories.size(), 1);
        QCOMPARE(gift.questions.size(), BankSize);

        QStringList names;
        for (int i = 0; i < BankSize; ++i) {
            const vopr& v = fixture::LabOrFixture(lab).bank->at(std::size_t(i));
            const GiftQuestion& q = gift.questions[i];
            names.push_back(q.name);
            QCOMPARE(q.format, "plain");

            const VoprKind kind = KindOf(v);
            if (kind == VoprKind::TypedWithImage || kind == VoprKind::TypedWithAnima) {
                // A first line saying where the picture is, then the text.
                QVERIFY2(q.text.section(u'\n', 0, 0).contains("Moodle XML"), qPrintable(q.text));
                QCOMPARE(q.text.section(u'\n', 1), Kept(v.vopros));
            } else {
                QCOMPARE(q.text, Kept(v.vopros));
            }

            QStringList texts;
            for (const GiftAnswer& a : q.answers)
                texts.push_back(a.text);
            QCOMPARE(q.choice, v.vybor);
            if (v.vybor) {
                QVERIFY(!q.single); // several variants may be ticked
                QCOMPARE(texts, Kept(v.vari));
                double positive = 0;
                for (qsizetype k = 0; k < q.answers.size(); ++k) {
                    QVERIFY2(q.answers[k].weight.has_value(), qPrintable(q.answers[k].text));
                    QCOMPARE(*q.answers[k].weight > 0, v.verno[std::size_t(k)]);
                    positive += std::max(0.0, *q.answers[k].weight);
                }
                QCOMPARE(std::round(positive * 100) / 100, 1.0);
            } else {
                QCOMPARE(texts.replaceInStrings("\\*", "*"), Kept(v.otvet));
                for (const GiftAnswer& a : q.answers)
                    QVERIFY(a.equals && !a.weight); // each a full-credit answer
            }
        }
        QCOMPARE(QSet<QString>(names.cbegin(), names.cend()).size(), names.size());
        QStringList sorted = names;
        sorted.sort();
        QCOMPARE(sorted, names);
    }

    // The LMS takes the category line as it stands, trimmed.
    void category_data()
    {
        QTest::addColumn<int>("lab");
        QTest::addColumn<QString>("path");
        QTest::newRow("lab 2") << 2 << "$course$/top/Процедура вхождения в связь (фазирование)";
        QTest::newRow("lab 4") << 4 << "$course$/top/ Основной (базовый) метод защиты от ошибок";
        QTest::newRow("a slash is not a subcategory")
            << 9 << "$course$/top/ Lab // with {special} : title";
    }
    void category()
    {
        QFETCH(int, lab);
        QFETCH(QString, path);
        QCOMPARE(
            ReadGift(lms::GiftText(fixture::LabOrFixture(lab))).categories, QStringList { path });
    }

    void escaped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("escaped");
        QTest::newRow("every special character") << R"(~=#{}:\)"
                                                 << R"(\~\=\#\{\}\:\\)";
        QTest::newRow("CR LF and LF are line breaks") << "a\r\nb\nc"
                                                      << R"(a\nb\nc)";
        QTest::newRow("an empty line stays") << "a\r\n\r\nb"
                                             << R"(a\n\nb)";
        QTest::newRow("spaces and look-alikes untouched") << " Kaким  ПСb "
                                                          << " Kaким  ПСb ";
        QTest::newRow("a lone CR") << "a\rb"
                                   << R"(a\nb)";
    }
    void escaped()
    {
        QFETCH(QString, text);
        QFETCH(QString, escaped);
        QCOMPARE(lms::GiftEscaped(text), escaped);
        QCOMPARE(
            Unprotect(Protect(escaped)), QString(text).replace("\r\n", "\n").replace('\r', '\n'));
    }
};

QTEST_MAIN(GiftTest)
#include "Gift_test.moc"
