#include "LmsFixture.h"
#include "MoodleXml.h"
#include "QuestionPictures.h"
#include "quiz/TestRun.h"

#include <QHash>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTextDocument>
#include <QXmlStreamReader>
#include <cmath>
#include <optional>
#include <span>

// The files read back with an XML parser into what the LMS takes from them.
namespace {

struct XmlFile
{
    QString name, path, encoding, content;
};

struct XmlText
{
    QString format;
    QString text;
    QList<XmlFile> files;
};

struct XmlAnswer
{
    QString fraction, format, text;
    XmlText feedback;
};

struct XmlQuestion
{
    QString type;
    QStringList children; // element names, in order
    QHash<QString, QString> values; // elements holding a value only
    QHash<QString, XmlText> texts; // elements holding a <text>
    QList<XmlAnswer> answers;
};

struct XmlQuiz
{
    QList<XmlQuestion> questions;
    QString error;
};

// The elements that hold a <text> (and may hold files), as the LMS's format describes them.
const QSet<QString> kTextFields { "name", "questiontext", "generalfeedback", "category", "info",
    "correctfeedback", "partiallycorrectfeedback", "incorrectfeedback", "feedback" };

XmlText ReadText(QXmlStreamReader& xml)
{
    XmlText text;
    text.format = xml.attributes().value("format").toString();
    while (xml.readNextStartElement()) {
        if (xml.name() == u"text") {
            text.text = xml.readElementText();
        } else if (xml.name() == u"file") {
            const QXmlStreamAttributes a = xml.attributes();
            text.files.push_back({ a.value("name").toString(), a.value("path").toString(),
                a.value("encoding").toString(), xml.readElementText() });
        } else {
            xml.raiseError(QStringLiteral("unexpected <%1> in a text field").arg(xml.name()));
        }
    }
    return text;
}

XmlAnswer ReadAnswer(QXmlStreamReader& xml)
{
    XmlAnswer answer;
    answer.fraction = xml.attributes().value("fraction").toString();
    answer.format = xml.attributes().value("format").toString();
    while (xml.readNextStartElement()) {
        if (xml.name() == u"text")
            answer.text = xml.readElementText();
        else if (xml.name() == u"feedback")
            answer.feedback = ReadText(xml);
        else
            xml.raiseError(QStringLiteral("unexpected <%1> in an answer").arg(xml.name()));
    }
    return answer;
}

XmlQuiz ReadQuiz(const QByteArray& data)
{
    XmlQuiz quiz;
    QXmlStreamReader xml(data);
    if (!xml.readNextStartElement() || xml.name() != u"quiz") {
        quiz.error = QStringLiteral("the root is not <quiz>");
        return quiz;
    }
    while (xml.readNextStartElement()) {
        if (xml.name() != u"question") {
            xml.raiseError(QStringLiteral("<%1> in <quiz>").arg(xml.name()));
            break;
        }
        XmlQuestion question;
        question.type = xml.attributes().value("type").toString();
        while (xml.readNextStartElement()) {
            const QString name = xml.name().toString();
            question.children.push_back(name);
            if (name == u"answer")
                question.answers.push_back(ReadAnswer(xml));
            else if (kTextFields.contains(name))
                question.texts.insert(name, ReadText(xml));
            else
                question.values.insert(name, xml.readElementText());
        }
        quiz.questions.push_back(question);
    }
    if (xml.hasError())
        quiz.error = xml.errorString();
    return quiz;
}

// Each lab's file is written once, with the drawn pictures, and shared by the tests.
const QByteArray& File(int n)
{
    static QHash<int, QByteArray> files;
    static const lms::PictureFn pictures = lms::DrawnPictures();
    if (!files.contains(n))
        files.insert(n, lms::MoodleXml(fixture::LabOrFixture(n), pictures));
    return files[n];
}

void AddLabRows()
{
    QTest::addColumn<int>("lab");
    for (int n : { 1, 2, 3, 4 })
        QTest::addRow("lab %d", n) << n;
    QTest::newRow("special characters") << 9;
}

QStringList Filled(std::span<const QString> values)
{
    QStringList filled;
    for (const QString& s : values) {
        if (!s.isEmpty())
            filled.push_back(s);
    }
    return filled;
}

// The text as every XML reader hands it on: each line end (CR LF, or a lone CR) as one LF.
QString AsXmlReads(const QString& text)
{
    return QString(text).replace("\r\n", "\n").replace('\r', '\n');
}

// The content of every <text> element, token by token as the LMS's parser meets them.
struct TextContent
{
    QString decoded; // the character data, joined
    int sections = 0; // CDATA sections
    QStringList other; // any other token: plain character data, a reference, an element
};

QList<TextContent> TextContents(const QByteArray& data, QString& error)
{
    QList<TextContent> contents;
    QXmlStreamReader xml(data);
    std::optional<TextContent> open;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (!open) {
            if (token == QXmlStreamReader::StartElement && xml.name() == u"text")
                open.emplace();
            continue;
        }
        if (token == QXmlStreamReader::EndElement && xml.name() == u"text") {
            contents.push_back(*open);
            open.reset();
        } else if (token == QXmlStreamReader::Characters && xml.isCDATA()) {
            ++open->sections;
            open->decoded += xml.text();
        } else {
            if (token == QXmlStreamReader::Characters)
                open->decoded += xml.text();
            open->other.push_back(
                xml.tokenString() + u' ' + xml.text().toString() + xml.name().toString());
        }
    }
    if (xml.hasError())
        error = xml.errorString();
    return contents;
}

// What a browser shows of an HTML text: Qt's HTML reader folds spaces as browsers do.
QString Shown(const QString& html)
{
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

// The LMS's own list of grades (question_bank::fraction_options_full), as fractions.
const QList<double> kMoodleFractions = [] {
    QList<double> list { 1.0, 0.0, -1.0 };
    for (double f : { 0.9, 0.8333333, 0.8, 0.75, 0.7, 0.6666667, 0.6, 0.5, 0.4, 0.3333333, 0.3,
             0.25, 0.2, 0.1666667, 0.1428571, 0.125, 0.1111111, 0.1, 0.05 })
        list << f << -f;
    return list;
}();

// The LMS's import rule: a grade within 0.00001 of a listed one.
bool InMoodleList(double fraction)
{
    return std::any_of(kMoodleFractions.cbegin(), kMoodleFractions.cend(),
        [&](double f) { return std::abs(fraction - f) < 0.00001; });
}

} // namespace

class MoodleXmlTest : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data() { AddLabRows(); }
    void roundTrip()
    {
        QFETCH(int, lab);
        const XmlQuiz quiz = ReadQuiz(File(lab));
        QVERIFY2(quiz.error.isEmpty(), qPrintable(quiz.error));
        QCOMPARE(quiz.questions.size(), 1 + BankSize);
        QCOMPARE(quiz.questions[0].type, "category");

        QStringList names;
        for (int i = 0; i < BankSize; ++i) {
            const vopr& v = fixture::LabOrFixture(lab).bank->at(std::size_t(i));
            const XmlQuestion& q = quiz.questions[i + 1];
            const QByteArray where = QByteArray("position ") + QByteArray::number(i);
            names.push_back(q.texts["name"].text);

            const XmlText& text = q.texts["questiontext"];
            const VoprKind kind = KindOf(v);
            if (kind == VoprKind::TypedWithImage || kind == VoprKind::TypedWithAnima) {
                QCOMPARE(text.format, "html");
                QCOMPARE(text.files.size(), 1);
                const XmlFile& file = text.files[0];
                const QImage picture
                    = QImage::fromData(QByteArray::fromBase64(file.content.toLatin1()));
                QCOMPARE(picture.size(),
                    kind == VoprKind::TypedWithImage ? lms::kDiagramSize : lms::kAnimaSize);
                // The picture first, then the text, as the test window shows them.
                static const QRegularExpression image(
                    "^<p><img src=\"@@PLUGINFILE@@/([^\"]+)\"[^>]*></p>");
                const QRegularExpressionMatch m = image.match(text.text);
                QVERIFY2(m.hasMatch(), where);
                QCOMPARE(m.captured(1), file.name);
                // The picture carries the question's number as its name does ("№ 48",
                // "lab4-48.gif"), counted from 1.
                QCOMPARE(file.name,
                    QString("lab%1-%2.%3")
                        .arg(lab)
                        .arg(q.texts["name"].text.section(u'№', 1).trimmed())
                        .arg(kind == VoprKind::TypedWithImage ? "png" : "gif"));
                QCOMPARE(Shown(text.text.mid(m.capturedLength())),
                    QString(v.vopros).replace("\r\n", "\n"));
            } else {
                QCOMPARE(text.format, "plain_text");
                QVERIFY2(text.files.isEmpty(), where);
                QCOMPARE(text.text, AsXmlReads(v.vopros));
            }

            QStringList texts;
            for (const XmlAnswer& a : q.answers)
                texts.push_back(a.text);
            if (v.vybor) {
                QCOMPARE(q.type, "multichoice");
                QCOMPARE(texts, Filled(v.vari));
                for (qsizetype k = 0; k < q.answers.size(); ++k)
                    QCOMPARE(q.answers[k].fraction.toDouble() > 0, v.verno[std::size_t(k)]);
            } else {
                QCOMPARE(q.type, "shortanswer");
                QCOMPARE(texts.replaceInStrings("\\*", "*"), Filled(v.otvet));
                for (const XmlAnswer& a : q.answers)
                    QCOMPARE(a.fraction, "100");
            }
        }
        // Numbered from 1, as the teacher's item analysis numbers them; every name is its own, and
        // sorting by name keeps the bank's order.
        QCOMPARE(names.first(), QString("Лаб. %1, № 01").arg(lab));
        QCOMPARE(names[9], QString("Лаб. %1, № 10").arg(lab));
        QCOMPARE(names.last(), QString("Лаб. %1, № 54").arg(lab));
        QCOMPARE(QSet<QString>(names.cbegin(), names.cend()).size(), names.size());
        QStringList sorted = names;
        sorted.sort();
        QCOMPARE(sorted, names);
    }

    void category_data()
    {
        QTest::addColumn<int>("lab");
        QTest::addColumn<QString>("path");
        QTest::newRow("lab 2") << 2 << "$course$/top/Процедура вхождения в связь (фазирование)";
        QTest::newRow("lab 4 keeps its spaces")
            << 4 << "$course$/top/ Основной (базовый) метод защиты от ошибок ";
        QTest::newRow("a slash is not a subcategory")
            << 9 << "$course$/top/ Lab // with {special} : title ";
    }
    void category()
    {
        QFETCH(int, lab);
        QFETCH(QString, path);
        const XmlQuiz quiz = ReadQuiz(File(lab));
        QVERIFY(!quiz.questions.isEmpty());
        QCOMPARE(quiz.questions[0].texts["category"].text, path);
    }

    // Field by field against the LMS's description of the format.
    void format_data() { AddLabRows(); }
    void format()
    {
        QFETCH(int, lab);
        const QByteArray& data = File(lab);
        // The declaration must be the very first line.
        QVERIFY(data.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        const XmlQuiz quiz = ReadQuiz(data);
        QVERIFY2(quiz.error.isEmpty(), qPrintable(quiz.error));

        const QSet<QString> common { "name", "questiontext", "generalfeedback", "defaultgrade",
            "penalty", "hidden", "idnumber", "tags" };
        const QHash<QString, QSet<QString>> allowed {
            { "category", { "category", "info", "idnumber" } },
            { "shortanswer", common + QSet<QString> { "usecase", "answer" } },
            { "multichoice",
                common
                    + QSet<QString> { "single", "shuffleanswers", "answernumbering",
                        "showstandardinstruction", "correctfeedback", "partiallycorrectfeedback",
                        "incorrectfeedback", "shownumcorrect", "answer" } },
        };
        const QSet<QString> formats { "html", "moodle_auto_format", "plain_text", "markdown" };
        const QSet<QString> numbering { "abc", "ABCD", "123", "iii", "IIII", "none" };
        const QSet<QString> booleans { "true", "false", "0", "1" };

        for (const XmlQuestion& q : quiz.questions) {
            QVERIFY2(allowed.contains(q.type), qPrintable(q.type));
            for (const QString& child : q.children)
                QVERIFY2(allowed[q.type].contains(child), qPrintable(q.type + ": " + child));
            for (auto t = q.texts.cbegin(); t != q.texts.cend(); ++t) {
                if (t.key() != u"name" && t.key() != u"category")
                    QVERIFY2(formats.contains(t->format), qPrintable(t.key() + ": " + t->format));
            }
            if (q.type == u"category") {
                QVERIFY(q.texts["category"].text.startsWith("$course$/top/"));
                continue;
            }
            QVERIFY(!q.texts["name"].text.trimmed().isEmpty());
            QVERIFY(!q.texts["questiontext"].text.trimmed().isEmpty());
            bool number = false;
            QCOMPARE(q.values["defaultgrade"].toDouble(&number), 1.0);
            QVERIFY(number);
            const double penalty = q.values["penalty"].toDouble(&number);
            QVERIFY(number && penalty >= 0 && penalty <= 1);
            QVERIFY(booleans.contains(q.values["hidden"]));

            // Files: base64, in the text's own area, each named by the text.
            const XmlText& text = q.texts["questiontext"];
            for (const XmlFile& f : text.files) {
                QCOMPARE(f.encoding, "base64");
                QCOMPARE(f.path, "/");
                QVERIFY(!f.name.isEmpty());
                QVERIFY(text.text.contains("@@PLUGINFILE@@/" + f.name));
                QVERIFY(!QByteArray::fromBase64(
                    f.content.toLatin1(), QByteArray::AbortOnBase64DecodingErrors)
                             .isEmpty());
            }

            double positive = 0;
            for (const XmlAnswer& a : q.answers) {
                QVERIFY(!a.text.isEmpty());
                const double fraction = a.fraction.toDouble(&number) / 100;
                QVERIFY2(number && InMoodleList(fraction), qPrintable(a.fraction));
                positive += std::max(0.0, fraction);
            }
            if (q.type == u"shortanswer") {
                QVERIFY(!q.answers.isEmpty());
                QCOMPARE(q.values["usecase"], "0"); // replies compared without case
            } else {
                QVERIFY(q.answers.size() >= 2);
                QCOMPARE(q.values["single"], "false"); // several variants may be ticked
                QVERIFY(booleans.contains(q.values["shuffleanswers"]));
                QVERIFY(numbering.contains(q.values["answernumbering"]));
                // The LMS refuses a question whose right answers do not add up to 100 %.
                QCOMPARE(std::round(positive * 100) / 100, 1.0);
            }
        }
    }

    // The LMS adds the grades of the ticked variants and keeps the sum within 0 and 1: full marks
    // exactly when the program counts the answer right, nothing once a wrong variant is ticked.
    void scoring_data()
    {
        QTest::addColumn<int>("lab");
        for (int n : { 2, 3, 4 })
            QTest::addRow("lab %d", n) << n;
        QTest::newRow("special characters") << 9;
    }
    void scoring()
    {
        QFETCH(int, lab);
        const XmlQuiz quiz = ReadQuiz(File(lab));
        QCOMPARE(quiz.questions.size(), 1 + BankSize);
        int choices = 0;
        for (int i = 0; i < BankSize; ++i) {
            const vopr& v = fixture::LabOrFixture(lab).bank->at(std::size_t(i));
            if (!v.vybor)
                continue;
            ++choices;
            const QList<XmlAnswer>& answers = quiz.questions[i + 1].answers;
            const int n = int(answers.size());
            for (int ticks = 0; ticks < (1 << n); ++ticks) {
                std::array<bool, 7> ticked {};
                double sum = 0;
                bool wrongTicked = false;
                for (int k = 0; k < n; ++k) {
                    ticked[std::size_t(k)] = ticks & (1 << k);
                    if (!ticked[std::size_t(k)])
                        continue;
                    sum += answers[k].fraction.toDouble() / 100;
                    wrongTicked |= !v.verno[std::size_t(k)];
                }
                const double grade = std::clamp(sum, 0.0, 1.0);
                const QByteArray where
                    = QByteArray::number(i) + " ticks " + QByteArray::number(ticks, 2);
                QVERIFY2((std::abs(grade - 1) < 1e-6) == JudgeChoice(ticked, v.verno), where);
                if (wrongTicked)
                    QVERIFY2(grade < 1e-6, where);
            }
        }
        QVERIFY(choices > 0);
    }

    // The LMS's importer drops every chunk of character data that is only blanks, and a
    // reference splits the data into chunks: each <text> must be CDATA alone, one section (two
    // where the text itself holds "]]>", which no section can), decoding to the text.
    void cdata_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("CR LF") << "Передается СЕСЗ (LSSU).\r\nВведите наименование поля";
        QTest::newRow("an empty line") << "длины?\r\n\r\n(Ответ вводите через пробел)";
        QTest::newRow("a space after a quote") << "Каждая шестая \"1\" инвертируется";
        QTest::newRow("an ampersand between spaces") << "a & b";
        QTest::newRow("markup") << "<b>x</b> &amp; &#13;";
        QTest::newRow("a literal section end") << "a ]]> b";
        QTest::newRow("blanks at the edges") << "  \r\n  x  ";
    }
    void cdata()
    {
        QFETCH(QString, text);
        vopr typed { .vopros = text, .otvet = { text } };
        vopr choice { .vopros = text, .vybor = true, .vari = { text, "x" }, .verno = { true } };
        Bank bank;
        for (std::size_t i = 0; i < bank.size(); ++i)
            bank[i] = i % 2 ? choice : typed;
        const QByteArray data = lms::MoodleXml({ 5, text, &bank }, {});

        QString error;
        const QList<TextContent> contents = TextContents(data, error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // Category and info; per question name, question text, general feedback; a typed one
        // an answer and its feedback, a choice one three feedbacks and two answers with theirs.
        QCOMPARE(contents.size(), 2 + 27 * (3 + 2) + 27 * (3 + 3 + 4));
        int full = 0;
        for (const TextContent& c : contents) {
            QVERIFY2(c.other.isEmpty(), qPrintable(c.other.join(" | ") + " in " + c.decoded));
            const int expected = c.decoded.isEmpty() ? 0 : 1 + int(c.decoded.count("]]>"));
            QCOMPARE(c.sections, expected);
            full += c.decoded == AsXmlReads(text);
        }
        // Each question's text and its answer or first variant.
        QCOMPARE(full, 54 * 2);
    }

    void htmlText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("markup characters") << "a < b & c > d \"e\"";
        QTest::newRow("CR LF, an empty line, a lone LF") << "one\r\n\r\ntwo\nthree";
        QTest::newRow("spaces at the edges") << "  lead and trail  ";
        QTest::newRow("a run of spaces inside") << "a   b";
        QTest::newRow("spaces around a break") << "a \r\n b";
        QTest::newRow("Latin look-alikes") << "Kaким ПСb TПС";
    }
    void htmlText()
    {
        QFETCH(QString, text);
        const QString html = lms::HtmlText(text);
        QVERIFY(!html.contains('\r') && !html.contains('\n'));
        QCOMPARE(Shown("<p>" + html + "</p>"), QString(text).replace("\r\n", "\n"));
    }
};

QTEST_MAIN(MoodleXmlTest)
#include "MoodleXml_test.moc"
