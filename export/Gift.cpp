#include "Gift.h"

namespace lms {

namespace {

QString Line(const QString& text)
{
    return text + u'\n';
}

QString QuestionText(const vopr& question)
{
    const Picture picture = PictureOf(question);
    if (picture == Picture::None)
        return question.vopros;
    return GiftPictureNote(picture) + QStringLiteral("\r\n") + question.vopros;
}

QString Answers(const vopr& question)
{
    QString answers;
    if (KindOf(question) == VoprKind::Choice) {
        // Weights on every variant and no "=": the LMS then allows several ticks.
        for (std::size_t k = 0; k < question.vari.size(); ++k) {
            if (!question.vari[k].isEmpty())
                answers += Line(QStringLiteral("~%") + VariantPercent(question, k) + u'%'
                    + GiftEscaped(question.vari[k]));
        }
        return answers;
    }
    for (const QString& answer : question.otvet) {
        if (!answer.isEmpty())
            answers += Line(u'=' + GiftEscaped(ShortAnswerPattern(answer)));
    }
    return answers;
}

} // namespace

QString GiftEscaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            continue; // the LF that follows writes the break
        if (c == u'\r' || c == u'\n') {
            out += QStringLiteral("\\n");
            continue;
        }
        if (QStringView(u"\\~=#{}:").contains(c))
            out += u'\\';
        out += c;
    }
    return out;
}

QString GiftPictureNote(Picture picture)
{
    return picture == Picture::Anima
        ? QStringLiteral(u"[Анимация к этому вопросу есть только в экспорте Moodle XML]")
        : QStringLiteral(u"[Рисунок к этому вопросу есть только в экспорте Moodle XML]");
}

QByteArray GiftText(const LabBank& lab)
{
    QString gift;
    gift += Line(QStringLiteral(u"// ОКС №7, лабораторная работа %1: %2")
                     .arg(lab.number)
                     .arg(lab.title.trimmed()));
    // The LMS takes the category line as it stands, without undoing escapes.
    gift += Line(QStringLiteral("$CATEGORY: ") + CategoryPath(lab.title));
    gift += u'\n';
    if (lab.bank) {
        for (int position = 0; position < BankSize; ++position) {
            const vopr& question = lab.bank->at(std::size_t(position));
            gift += QStringLiteral("::") + GiftEscaped(QuestionName(lab.number, position))
                + QStringLiteral("::[plain]") + GiftEscaped(QuestionText(question));
            gift += Line(QStringLiteral("{"));
            gift += Answers(question);
            gift += Line(QStringLiteral("}"));
            gift += u'\n';
        }
    }
    return gift.toUtf8();
}

} // namespace lms
