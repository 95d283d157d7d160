#include "MoodleXml.h"

#include "QuestionPictures.h"

#include <QHash>
#include <QXmlStreamWriter>
#include <memory>

namespace lms {

namespace {

// One CDATA section, as the LMS's own export writes it: its importer keeps character data in
// chunks and drops every chunk that is only blanks, so a reference (&amp;, &#13;) would split the
// text and lose the spaces and line breaks beside it. Qt splits the section only at a literal
// "]]>". Line ends are written as they stand; every XML reader takes them as LF. An empty text is
// <text></text>, as the LMS writes it.
void WriteText(QXmlStreamWriter& xml, const QString& text)
{
    xml.writeStartElement(QStringLiteral("text"));
    if (text.isEmpty())
        xml.writeCharacters(text);
    else
        xml.writeCDATA(text);
    xml.writeEndElement();
}

void WriteTextElement(
    QXmlStreamWriter& xml, const QString& element, const QString& text, const char* format)
{
    xml.writeStartElement(element);
    xml.writeAttribute(QStringLiteral("format"), QLatin1String(format));
    WriteText(xml, text);
    xml.writeEndElement();
}

void WriteName(QXmlStreamWriter& xml, const QString& name)
{
    xml.writeStartElement(QStringLiteral("name"));
    WriteText(xml, name);
    xml.writeEndElement();
}

void WriteCategory(QXmlStreamWriter& xml, const LabBank& lab)
{
    xml.writeStartElement(QStringLiteral("question"));
    xml.writeAttribute(QStringLiteral("type"), QStringLiteral("category"));
    xml.writeStartElement(QStringLiteral("category"));
    WriteText(xml, CategoryPath(lab.title));
    xml.writeEndElement();
    WriteTextElement(xml, QStringLiteral("info"),
        QStringLiteral(u"ОКС №7, лабораторная работа %1: вопросы теста").arg(lab.number),
        "plain_text");
    xml.writeEndElement();
}

void WriteQuestionText(
    QXmlStreamWriter& xml, const vopr& question, const std::optional<QuestionPicture>& picture)
{
    xml.writeStartElement(QStringLiteral("questiontext"));
    if (!picture) {
        xml.writeAttribute(QStringLiteral("format"), QStringLiteral("plain_text"));
        WriteText(xml, question.vopros);
        xml.writeEndElement();
        return;
    }
    xml.writeAttribute(QStringLiteral("format"), QStringLiteral("html"));
    WriteText(xml,
        QStringLiteral(R"(<p><img src="@@PLUGINFILE@@/%1" alt="" width="%2" height="%3"></p>)")
                .arg(picture->fileName)
                .arg(picture->size.width())
                .arg(picture->size.height())
            + QStringLiteral("<p>") + HtmlText(question.vopros) + QStringLiteral("</p>"));
    xml.writeStartElement(QStringLiteral("file"));
    xml.writeAttribute(QStringLiteral("name"), picture->fileName);
    xml.writeAttribute(QStringLiteral("path"), QStringLiteral("/"));
    xml.writeAttribute(QStringLiteral("encoding"), QStringLiteral("base64"));
    xml.writeCharacters(QString::fromLatin1(picture->data.toBase64()));
    xml.writeEndElement();
    xml.writeEndElement();
}

// The fields every question type has, in the order the LMS writes them.
void WriteHeader(QXmlStreamWriter& xml, const LabBank& lab, int position, const vopr& question,
    const std::optional<QuestionPicture>& picture)
{
    WriteName(xml, QuestionName(lab.number, position));
    WriteQuestionText(xml, question, picture);
    WriteTextElement(xml, QStringLiteral("generalfeedback"), {}, "plain_text");
    xml.writeTextElement(QStringLiteral("defaultgrade"), QStringLiteral("1"));
    xml.writeTextElement(QStringLiteral("penalty"), QStringLiteral("0.3333333"));
    xml.writeTextElement(QStringLiteral("hidden"), QStringLiteral("0"));
}

void WriteAnswer(QXmlStreamWriter& xml, const QString& percent, const QString& text)
{
    xml.writeStartElement(QStringLiteral("answer"));
    xml.writeAttribute(QStringLiteral("fraction"), percent);
    xml.writeAttribute(QStringLiteral("format"), QStringLiteral("plain_text"));
    WriteText(xml, text);
    WriteTextElement(xml, QStringLiteral("feedback"), {}, "plain_text");
    xml.writeEndElement();
}

void WriteShortAnswer(QXmlStreamWriter& xml, const vopr& question)
{
    // Replies are upper-cased by the program; the LMS compares without case instead.
    xml.writeTextElement(QStringLiteral("usecase"), QStringLiteral("0"));
    for (const QString& answer : question.otvet) {
        if (!answer.isEmpty())
            WriteAnswer(xml, QStringLiteral("100"), ShortAnswerPattern(answer));
    }
}

void WriteMultichoice(QXmlStreamWriter& xml, const vopr& question)
{
    xml.writeTextElement(QStringLiteral("single"), QStringLiteral("false"));
    // The program lists the variants in bank order, unnumbered.
    xml.writeTextElement(QStringLiteral("shuffleanswers"), QStringLiteral("false"));
    xml.writeTextElement(QStringLiteral("answernumbering"), QStringLiteral("none"));
    for (const char* feedback :
        { "correctfeedback", "partiallycorrectfeedback", "incorrectfeedback" })
        WriteTextElement(xml, QLatin1String(feedback), {}, "plain_text");
    for (std::size_t k = 0; k < question.vari.size(); ++k) {
        if (!question.vari[k].isEmpty())
            WriteAnswer(xml, VariantPercent(question, k), question.vari[k]);
    }
}

void WriteQuestion(QXmlStreamWriter& xml, const LabBank& lab, int position, const vopr& question,
    const PictureFn& pictures)
{
    const bool choice = KindOf(question) == VoprKind::Choice;
    xml.writeStartElement(QStringLiteral("question"));
    xml.writeAttribute(QStringLiteral("type"),
        choice ? QStringLiteral("multichoice") : QStringLiteral("shortanswer"));
    WriteHeader(xml, lab, position, question,
        pictures ? pictures(lab.number, position, question) : std::nullopt);
    if (choice)
        WriteMultichoice(xml, question);
    else
        WriteShortAnswer(xml, question);
    xml.writeEndElement();
}

bool FoldedSpace(const QString& text, qsizetype i)
{
    const auto breaksOrSpace = [&](qsizetype j) {
        return j < 0 || j >= text.size() || text[j] == u' ' || text[j] == u'\r' || text[j] == u'\n';
    };
    return breaksOrSpace(i - 1) || breaksOrSpace(i + 1);
}

} // namespace

QString HtmlText(const QString& text)
{
    QString html;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            continue; // the LF that follows writes the break
        if (c == u'\r' || c == u'\n')
            html += QStringLiteral("<br>");
        else if (c == u' ')
            html += FoldedSpace(text, i) ? QStringLiteral("&nbsp;") : QStringLiteral(" ");
        else if (c == u'&')
            html += QStringLiteral("&amp;");
        else if (c == u'<')
            html += QStringLiteral("&lt;");
        else if (c == u'>')
            html += QStringLiteral("&gt;");
        else if (c == u'"')
            html += QStringLiteral("&quot;");
        else
            html += c;
    }
    return html;
}

PictureFn DrawnPictures()
{
    // Ids are shared by several questions; each is drawn once.
    auto diagrams = std::make_shared<QHash<qint32, QByteArray>>();
    auto animas = std::make_shared<QHash<qint32, QByteArray>>();
    return [diagrams, animas](
               int lab, int position, const vopr& question) -> std::optional<QuestionPicture> {
        const Picture kind = PictureOf(question);
        if (kind == Picture::None)
            return std::nullopt;
        const bool anima = kind == Picture::Anima;
        const qint32 id = anima ? question.anima : question.image;
        QHash<qint32, QByteArray>& drawn = anima ? *animas : *diagrams;
        if (!drawn.contains(id))
            drawn.insert(id, anima ? DrawAnimaGif(id).file : DiagramPng(id));
        return QuestionPicture { PictureFileName(lab, position, kind), drawn.value(id),
            anima ? kAnimaSize : kDiagramSize };
    };
}

QByteArray MoodleXml(const LabBank& lab, const PictureFn& pictures)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("quiz"));
    WriteCategory(xml, lab);
    if (lab.bank) {
        for (int position = 0; position < BankSize; ++position)
            WriteQuestion(xml, lab, position, lab.bank->at(std::size_t(position)), pictures);
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

} // namespace lms
