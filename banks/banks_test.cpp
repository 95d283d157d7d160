#include "banks/banks.h"

#include <QCryptographicHash>
#include <QMap>
#include <QTest>
#include <functional>

using namespace Qt::StringLiterals;

using Mutation = std::function<void(vopr&)>;
using IdPlaces = QMap<qint32, QList<int>>; // id -> positions that use it
using Places = QList<int>;
Q_DECLARE_METATYPE(Mutation)

namespace {

const Bank& BankOf(int lab)
{
    return *BankForLab(lab);
}

// Number of cells filled from slot 0 on; sets gap when a filled slot follows an empty one.
template <std::size_t N> int FilledFromStart(const std::array<QString, N>& cells, bool& gap)
{
    int n = 0;
    while (n < int(N) && !cells[n].isEmpty())
        ++n;
    gap = std::any_of(
        cells.begin() + n, cells.end(), [](const QString& s) { return !s.isEmpty(); });
    return n;
}

// Everything in one record that breaks the rules the banks are written to.
QStringList RuleBreaks(const vopr& v)
{
    QStringList why;
    if (v.vopros.isEmpty())
        why << u"no question text"_s;
    if (v.anima != 0 && v.image != 0)
        why << u"both an animation and a picture"_s;
    bool answerGap = false;
    bool variantGap = false;
    const int answers = FilledFromStart(v.otvet, answerGap);
    const int variants = FilledFromStart(v.vari, variantGap);
    if (v.vybor) {
        if (v.anima != 0 || v.image != 0)
            why << u"choice with an id"_s;
        if (answers > 0 || answerGap)
            why << u"choice with typed answers"_s;
        if (variantGap)
            why << u"gap among the variants"_s;
        if (variants < 3)
            why << u"%1 variants"_s.arg(variants);
        bool anyRight = false;
        for (int k = 0; k < int(v.verno.size()); ++k) {
            if (v.verno[k] && k >= variants)
                why << u"verno at empty slot %1"_s.arg(k);
            anyRight = anyRight || (v.verno[k] && k < variants);
        }
        if (!anyRight)
            why << u"no correct variant"_s;
    } else {
        if (variants > 0 || variantGap)
            why << u"typed with variants"_s;
        if (std::find(v.verno.begin(), v.verno.end(), true) != v.verno.end())
            why << u"typed with a true verno"_s;
        if (answerGap)
            why << u"gap among the answers"_s;
        if (answers < 1)
            why << u"no accepted answer"_s;
        for (int k = 0; k < answers; ++k) {
            if (v.otvet[k] != v.otvet[k].toUpper())
                why << u"answer %1 not in upper case"_s.arg(k);
            if (v.otvet[k] != v.otvet[k].trimmed())
                why << u"answer %1 has outer blanks"_s.arg(k);
        }
    }
    return why;
}

vopr ValidTyped()
{
    return { .vopros = u"Q"_s, .otvet = { u"ДА"_s, u"0 1"_s } };
}

vopr ValidChoice()
{
    return { .vopros = u"Q"_s,
        .vybor = true,
        .vari = { u"a"_s, u"b"_s, u"c"_s },
        .verno = { false, true, true } };
}

// Every text of a record, named for messages.
QList<std::pair<QString, QString>> TextsOf(const vopr& v)
{
    QList<std::pair<QString, QString>> texts { { u"vopros"_s, v.vopros } };
    for (std::size_t k = 0; k < v.otvet.size(); ++k)
        texts.append({ u"otvet %1"_s.arg(k), v.otvet[k] });
    for (std::size_t k = 0; k < v.vari.size(); ++k)
        texts.append({ u"vari %1"_s.arg(k), v.vari[k] });
    return texts;
}

// Slips of transcription that no listed text has: lone CR or LF, tabs, two blanks in a row.
QStringList TextSlips(const vopr& v)
{
    QStringList why;
    for (const auto& [name, text] : TextsOf(v)) {
        QString rest = text;
        rest.remove(u"\r\n"_s);
        if (rest.contains(u'\r') || rest.contains(u'\n'))
            why << name + u" has a lone CR or LF"_s;
        if (text.contains(u'\t'))
            why << name + u" has a tab"_s;
        if (text.contains(u"  "))
            why << name + u" has two blanks in a row"_s;
        if (text.startsWith(u' '))
            why << name + u" starts with a blank"_s;
    }
    return why;
}

// One line per record of the four banks that check finds fault with, naming lab and position.
QStringList FaultsInAllBanks(const std::function<QStringList(const vopr&)>& check)
{
    QStringList faults;
    for (int lab = 1; lab <= 4; ++lab) {
        const Bank& bank = BankOf(lab);
        for (int pos = 0; pos < int(bank.size()); ++pos) {
            const QStringList why = check(bank[pos]);
            if (!why.isEmpty())
                faults << u"lab %1 position %2: %3"_s.arg(lab).arg(pos).arg(why.join(u", "));
        }
    }
    return faults;
}

QString FieldText(const vopr& v, const QString& field, int slot)
{
    if (field == u"otvet")
        return v.otvet.at(slot);
    if (field == u"vari")
        return v.vari.at(slot);
    if (field == u"verno")
        return v.verno.at(slot) ? u"1"_s : u"0"_s;
    return v.vopros;
}

// A short digest of every field of a record, empty slots included, in record order.
QByteArray RecordDigest(const vopr& v)
{
    QStringList fields { v.vopros, QString::number(v.anima), QString::number(v.image) };
    fields.append(QStringList(v.otvet.begin(), v.otvet.end()));
    fields.append(v.vybor ? u"1"_s : u"0"_s);
    fields.append(QStringList(v.vari.begin(), v.vari.end()));
    QString flags;
    for (const bool b : v.verno)
        flags.append(b ? u'1' : u'0');
    fields.append(flags);
    const QByteArray bytes = fields.join(QChar(0x1f)).toUtf8();
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().left(12);
}

// The digest of each record as the banks were written down for the course (with the keys and
// texts mended that taught wrong facts), taken from that text, not from the code.
// clang-format off
constexpr std::array<std::array<const char*, BankSize>, 4> ListedDigests { {
    { // lab 1
        "1083ced226e3", "ee446dce9a51", "e09ee1bdbe36", "acfa8e57ed44", "2b385e0158b9",
        "f58ad9fc6891", "ed5810cdbe87", "505ea07270bd", "c69a22e4a7bb", "6edc2c4b91b1",
        "6734812b133a", "e19cc5fa0333", "25c187735104", "e9c2c87313fd", "eee0e7eb8692",
        "6579f310857c", "d424747b1add", "2276cc644751", "76354b13a7ab", "5d857e5548ae",
        "32a3753eab40", "ef2ee4199490", "18838e99419c", "b35953f7ec91", "96aba3cc52d2",
        "cfffbed1b694", "4b7212e04cfd", "c837f6540a0f", "a3ef499db321", "ccb6000b7764",
        "87cca67f15e1", "a8a78ae691d9", "f204f37a282d", "97623fe2b067", "62be954674b5",
        "26d2fe09cd5d", "a94650c35f51", "17329720fab9", "077d49cada2d", "698cd15591ad",
        "a79459a54e3e", "e542f94f233e", "ea571384b618", "b090814f1f0a", "02ff27d637d6",
        "a449d731782b", "c6a110010b5c", "3311f00ee406", "00dc37f16533", "a9abf33e835c",
        "8f7754613676", "0faffc61852f", "6a5602cbcd73", "2a50e709c1dc",
    },
    { // lab 2
        "0efcb520bb91", "047f3cb5d96e", "015993791afe", "79d44d7ef3eb", "adcdae7fbd1a",
        "b6ccbfd9c4b8", "f22937e0d111", "d6928bb7053d", "12405b1ab69d", "ad1567fec2ad",
        "7dc9c413b8ac", "e472468ff553", "4891aa6d7398", "ecbf58b250f5", "88d594a4a364",
        "817d397b62e3", "afd5f0b84a34", "e86c493918c9", "03de1d7c35da", "be7555616b39",
        "f796b3fcc47e", "a3773467ee0a", "405a1f0a4e3b", "83317ebebeb2", "bf0a5255a804",
        "ef2ee4199490", "18838e99419c", "b35953f7ec91", "96aba3cc52d2", "cfffbed1b694",
        "5895dbca4f6c", "b26b98712025", "da61f68f7557", "d49646233ba9", "734841783495",
        "63d094d20689", "eea04f78a211", "f48e7bd9f2cd", "25fbcc3e88b3", "a03abfe112f5",
        "d00c3addcb67", "341986a9b9e1", "a85bb8bdebac", "3aafeab13e5b", "080f3e1db298",
        "667079b2e36d", "9519acd36203", "4c70ff8dd82e", "e85bd5338526", "8323b4c66616",
        "5bee02255cc3", "60cdf1261663", "0f57644f1933", "721ac9eca51b",
    },
    { // lab 3
        "e0b6b722839b", "1c7270734841", "4bafa0d9f0fe", "53721afa23e0", "f48320754bc4",
        "9542c71fbed8", "9f475942451d", "d6474339a87c", "10395bd76e42", "f2ce19ba9a20",
        "742f3953b3ef", "b210e6da3b37", "1ff59b512d04", "1b2c5997c5bb", "4993dfd2639c",
        "b3aed06f417a", "084aed1f455a", "a7e15a336d8d", "eeabffed77d3", "54fb07c0d2c6",
        "1fb1dd7eb8ec", "183f94025a6e", "e3a767062db2", "7e11e48577a6", "f79cba276b33",
        "4b88b92fcf4c", "b2f130812657", "2585184f783a", "980fb2135e28", "bc833a871254",
        "35c5da5d46b0", "91dec241bbeb", "2e53082fdaca", "f8f5c1caf64d", "ccf5ee0460ad",
        "9e12944203c8", "d9dd48e05e4d", "cefaf3565495", "a19549fdc9b7", "d58abe20c494",
        "7360fa58d582", "fd11582befcd", "bfd24697cf65", "ae7afcacc75d", "7c7aff3d7dc1",
        "c9644b09d250", "3d6288ed38e1", "e0e76a9b63cc", "fad46adf91d6", "c11600cc2534",
        "803954fce486", "97aa02dab8f4", "f6df5a6c33f4", "308e5fe9cd79",
    },
    { // lab 4
        "e0b6b722839b", "bf6cfd39841e", "96e25a80355b", "560776e3677d", "77811229210f",
        "9542c71fbed8", "9f475942451d", "3c21004b58c3", "7c6141879d0e", "0ece97b8d33a",
        "a7e15a336d8d", "b210e6da3b37", "1ff59b512d04", "eeabffed77d3", "1fb1dd7eb8ec",
        "cc012f0b2e02", "8df0a28b80fe", "7e11e48577a6", "5a37aa585bf5", "2585184f783a",
        "4b88b92fcf4c", "6672d978dde7", "5b49b0a6f5d4", "75a163be0e48", "4f795abbc775",
        "6a673b331e88", "15fdef1e5d90", "1440c8cabf39", "4a040e90c673", "f283f4b0479f",
        "1f59353d5b96", "c135c5e71243", "c5c98ca52c93", "7b49d3b7b19e", "e06350297800",
        "5df382e4c9ea", "1055cd10b440", "34fd62bc11e0", "cfeb7e6eb446", "23e9cecfe8ea",
        "f66818f04615", "8f0ae361d39f", "51abcea277e6", "fbb5943e6f27", "73e46bce2cd2",
        "db3cb1e67050", "0b5daf25ac4b", "a17227a28a77", "aa3cbe07d5e0", "1d8d18ac6b86",
        "d8144f1760c2", "cfdb759e2373", "f821e09afa0d", "702f77cd4849",
    },
} };
// clang-format on

// Ids first..first+count-1 at positions from firstPos on.
void AddRun(IdPlaces& places, qint32 first, int count, int firstPos)
{
    for (int i = 0; i < count; ++i)
        places[first + i].append(firstPos + i);
}

} // namespace

class BanksTest : public QObject
{
    Q_OBJECT
private slots:
    void ruleChecker_data();
    void ruleChecker();
    void allRecordsObeyRules();
    void textForm();
    void kindCounts_data();
    void kindCounts();
    void idsInUse_data();
    void idsInUse();
    void sameTextDifferentRecords_data();
    void sameTextDifferentRecords();
    void exactCharacters_data();
    void exactCharacters();
    void recordsAsListed_data();
    void recordsAsListed();
    void digestSeesEveryField_data();
    void digestSeesEveryField();
    void mendedRecords_data();
    void mendedRecords();
    void bankForLab_data();
    void bankForLab();
};

// The checker itself must catch each kind of broken record, or a clean run proves nothing.
void BanksTest::ruleChecker_data()
{
    QTest::addColumn<bool>("choice");
    QTest::addColumn<Mutation>("breakIt");
    QTest::addColumn<QString>("complaint");
    const Mutation keep = [](vopr&) {};
    QTest::newRow("valid typed record") << false << keep << QString();
    QTest::newRow("valid choice record") << true << keep << QString();
    QTest::newRow("no question text")
        << false << Mutation([](vopr& v) { v.vopros.clear(); }) << u"no question text"_s;
    QTest::newRow("both ids") << false << Mutation([](vopr& v) {
        v.anima = 338;
        v.image = 135;
    }) << u"both an animation and a picture"_s;
    QTest::newRow("choice with a picture")
        << true << Mutation([](vopr& v) { v.image = 234; }) << u"choice with an id"_s;
    QTest::newRow("choice with an answer")
        << true << Mutation([](vopr& v) { v.otvet[3] = u"1"_s; }) << u"choice with typed answers"_s;
    QTest::newRow("two variants") << true << Mutation([](vopr& v) { v.vari[2].clear(); })
                                  << u"2 variants"_s;
    QTest::newRow("gap among variants")
        << true << Mutation([](vopr& v) { v.vari[5] = u"f"_s; }) << u"gap among the variants"_s;
    QTest::newRow("verno at an empty slot")
        << true << Mutation([](vopr& v) { v.verno[3] = true; }) << u"verno at empty slot 3"_s;
    QTest::newRow("no correct variant")
        << true << Mutation([](vopr& v) { v.verno = {}; }) << u"no correct variant"_s;
    QTest::newRow("typed with a variant")
        << false << Mutation([](vopr& v) { v.vari[0] = u"a"_s; }) << u"typed with variants"_s;
    QTest::newRow("typed with a true verno")
        << false << Mutation([](vopr& v) { v.verno[6] = true; }) << u"typed with a true verno"_s;
    QTest::newRow("no answer") << false << Mutation([](vopr& v) { v.otvet = {}; })
                               << u"no accepted answer"_s;
    QTest::newRow("gap among answers")
        << false << Mutation([](vopr& v) { v.otvet[3] = u"X"_s; }) << u"gap among the answers"_s;
    QTest::newRow("lower-case answer") << false << Mutation([](vopr& v) { v.otvet[1] = u"да"_s; })
                                       << u"answer 1 not in upper case"_s;
    QTest::newRow("answer with a trailing blank")
        << false << Mutation([](vopr& v) { v.otvet[0] = u"ДА "_s; })
        << u"answer 0 has outer blanks"_s;
}

void BanksTest::ruleChecker()
{
    QFETCH(bool, choice);
    QFETCH(Mutation, breakIt);
    QFETCH(QString, complaint);
    vopr v = choice ? ValidChoice() : ValidTyped();
    breakIt(v);
    const QStringList why = RuleBreaks(v);
    if (complaint.isEmpty())
        QCOMPARE(why, QStringList());
    else
        QVERIFY2(why.contains(complaint), qPrintable(why.join(u"; ")));
}

void BanksTest::allRecordsObeyRules()
{
    int records = 0;
    const QStringList faults = FaultsInAllBanks([&records](const vopr& v) {
        ++records;
        return RuleBreaks(v);
    });
    QCOMPARE(records, 216);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

void BanksTest::textForm()
{
    const QStringList faults = FaultsInAllBanks(TextSlips);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

void BanksTest::kindCounts_data()
{
    QTest::addColumn<int>("lab");
    QTest::addColumn<int>("plain");
    QTest::addColumn<int>("withImage");
    QTest::addColumn<int>("withAnima");
    QTest::addColumn<int>("choice");
    QTest::newRow("lab 1: typed only, 8 diagrams") << 1 << 46 << 8 << 0 << 0;
    QTest::newRow("lab 2: 7 diagrams, 20 choices") << 2 << 27 << 7 << 0 << 20;
    QTest::newRow("lab 3: 10 animations, 9 choices") << 3 << 35 << 0 << 10 << 9;
    QTest::newRow("lab 4: 28 animations, 3 choices") << 4 << 23 << 0 << 28 << 3;
}

void BanksTest::kindCounts()
{
    QFETCH(int, lab);
    QMap<VoprKind, int> count;
    for (const vopr& v : BankOf(lab))
        ++count[KindOf(v)];
    QTEST(count.value(VoprKind::PlainTyped), "plain");
    QTEST(count.value(VoprKind::TypedWithImage), "withImage");
    QTEST(count.value(VoprKind::TypedWithAnima), "withAnima");
    QTEST(count.value(VoprKind::Choice), "choice");
}

void BanksTest::idsInUse_data()
{
    QTest::addColumn<int>("lab");
    QTest::addColumn<IdPlaces>("images");
    QTest::addColumn<IdPlaces>("animas");

    IdPlaces lab1;
    AddRun(lab1, 135, 4, 35);
    AddRun(lab1, 135, 4, 39); // the same four diagrams serve the load-sharing questions
    QTest::newRow("lab 1: pictures 135-138, each twice") << 1 << lab1 << IdPlaces();

    const IdPlaces lab2 { { 234, { 34, 37 } }, { 235, { 35, 36 } }, { 236, { 38, 39 } },
        { 237, { 40 } } };
    QTest::newRow("lab 2: pictures 234-236 twice, 237 once") << 2 << lab2 << IdPlaces();

    IdPlaces lab3;
    AddRun(lab3, 338, 10, 38);
    QTest::newRow("lab 3: animations 338-347") << 3 << IdPlaces() << lab3;

    IdPlaces lab4;
    AddRun(lab4, 422, 12, 22);
    lab4[423].append(34);
    AddRun(lab4, 438, 15, 38);
    QTest::newRow("lab 4: animations 422-433 and 438-452, 423 twice") << 4 << IdPlaces() << lab4;
}

void BanksTest::idsInUse()
{
    QFETCH(int, lab);
    QFETCH(IdPlaces, images);
    QFETCH(IdPlaces, animas);
    IdPlaces foundImages;
    IdPlaces foundAnimas;
    const Bank& bank = BankOf(lab);
    for (int pos = 0; pos < int(bank.size()); ++pos) {
        if (bank[pos].image != 0)
            foundImages[bank[pos].image].append(pos);
        if (bank[pos].anima != 0)
            foundAnimas[bank[pos].anima].append(pos);
    }
    QCOMPARE(foundImages, images);
    QCOMPARE(foundAnimas, animas);
}

// Records are told apart by position: equal texts must not hide different ids or answers.
void BanksTest::sameTextDifferentRecords_data()
{
    QTest::addColumn<int>("lab");
    QTest::addColumn<Places>("places");
    QTest::newRow("lab 1 routing label on four diagrams") << 1 << Places { 35, 36, 37, 38 };
    QTest::newRow("lab 4 numbering fault on four animations") << 4 << Places { 26, 27, 31, 32 };
    QTest::newRow("lab 4 negative acknowledgement yes and no") << 4 << Places { 42, 43 };
}

void BanksTest::sameTextDifferentRecords()
{
    QFETCH(int, lab);
    QFETCH(Places, places);
    const Bank& bank = BankOf(lab);
    for (int i = 1; i < places.size(); ++i) {
        const vopr& first = bank[places[0]];
        const vopr& other = bank[places[i]];
        QCOMPARE(other.vopros, first.vopros);
        for (int j = 0; j < i; ++j) {
            const vopr& earlier = bank[places[j]];
            QVERIFY(other.image != earlier.image || other.anima != earlier.anima);
            QVERIFY(other.otvet != earlier.otvet);
        }
    }
}

// Characters that look alike on screen, checked by code point: ASCII in these literals is Latin,
// every other character is written as its escape.
void BanksTest::exactCharacters_data()
{
    QTest::addColumn<int>("lab");
    QTest::addColumn<int>("pos");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("at");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Kaким opens with Latin K and a")
        << 2 << 0 << u"vopros"_s << 0 << 55 << 0 << u"Ka\u043a\u0438\u043c "_s;
    QTest::newRow("trailing blank after the colon")
        << 2 << 1 << u"vopros"_s << 0 << 44 << 39 << u" \u0442\u043e: "_s;
    QTest::newRow("Bвeдитe has Latin B and two Latin e")
        << 2 << 7 << u"vopros"_s << 0 << 29 << 0 << u"B\u0432e\u0434\u0438\u0442e "_s;
    QTest::newRow("Cколькo has Latin C and o")
        << 2 << 9 << u"vopros"_s << 0 << 96 << 0 << u"C\u043a\u043e\u043b\u044c\u043ao "_s;
    QTest::newRow("check bits (CK) are Latin")
        << 2 << 9 << u"vopros"_s << 0 << 96 << 38 << u"(CK)"_s;
    QTest::newRow("preposition B is a Latin letter")
        << 2 << 22 << u"vopros"_s << 0 << 61 << 0 << u"B \u043a\u0430\u043a\u0438\u0445 "_s;
    QTest::newRow("CИHP mixes Latin C, H, P")
        << 2 << 19 << u"vari"_s << 2 << 11 << 0 << u"C\u0418HP (SIOS)"_s;
    QTest::newRow("CИA lacks its closing bracket")
        << 2 << 19 << u"vari"_s << 5 << 8 << 0 << u"C\u0418A (SIE"_s;
    QTest::newRow("CEC3 is Latin with a digit 3")
        << 2 << 21 << u"vari"_s << 1 << 26 << 0 << u"CEC3 (LSSU) "_s;
    QTest::newRow("3HCE is a digit 3 and Latin HCE")
        << 2 << 21 << u"vari"_s << 3 << 17 << 0 << u"3HCE (MSU) "_s;
    QTest::newRow("inner quotes end the variant")
        << 2 << 6 << u"vari"_s << 1 << 35 << 28 << u" \u043d\u0430 \"0\""_s;
    QTest::newRow("inner quoted phrase ends in two quotes")
        << 4 << 11 << u"vari"_s << 2 << 79 << 71 << u"\u043a \u0442\u043e\u0447\u043a\u0435\""_s;
    QTest::newRow("empty line between two line breaks")
        << 1 << 2 << u"vopros"_s << 0 << 78 << 45 << u"?\r\n\r\n("_s;
    QTest::newRow("ПСa and ПСb end in Latin a and b")
        << 1 << 35 << u"vopros"_s << 0 << 220 << 88 << u"\u041f\u0421a \u043a \u041f\u0421b"_s;
    QTest::newRow("ПСа is Cyrillic where cекундах has a Latin c")
        << 2 << 34 << u"vopros"_s << 0 << 160 << 124
        << u"\u041f\u0421\u0430 (\u0438\u043b\u0438 \u041f\u0421b)"_s;
    QTest::newRow("cекундах opens with a Latin c")
        << 2 << 34 << u"vopros"_s << 0 << 160 << 151
        << u"c\u0435\u043a\u0443\u043d\u0434\u0430\u0445)"_s;
    QTest::newRow("ПСa is Latin in the next question")
        << 2 << 35 << u"vopros"_s << 0 << 154 << 118
        << u"\u041f\u0421a (\u0438\u043b\u0438 \u041f\u0421b)"_s;
    QTest::newRow("ЗНСЕ Cyrillic before ЗHСЕ with Latin H")
        << 4 << 25 << u"vopros"_s << 0 << 114 << 23
        << u"\u041e\u0411\u0418 \u0417\u041d\u0421\u0415,"_s;
    QTest::newRow("ЗHСЕ holds a Latin H")
        << 4 << 25 << u"vopros"_s << 0 << 114 << 72 << u"\u0417H\u0421\u0415 \u0441"_s;
    QTest::newRow("ХХ is Cyrillic")
        << 4 << 22 << u"vopros"_s << 0 << 120 << 114 << u"\u041f\u041f\u041d=\u0425\u0425"_s;
    QTest::newRow("Кбит/c ends in a Latin c")
        << 3 << 50 << u"vopros"_s << 0 << 187 << 30 << u"\u041a\u0431\u0438\u0442/c;\r\n"_s;
    QTest::newRow("ПСk ends in a Latin k")
        << 3 << 16 << u"vopros"_s << 0 << 92 << 19 << u"\u041f\u0421k "_s;
    QTest::newRow("answer 9 8 has one blank") << 1 << 2 << u"otvet"_s << 0 << 3 << 0 << u"9 8"_s;
    QTest::newRow("answer ПСО 000 is Cyrillic")
        << 1 << 21 << u"otvet"_s << 0 << 7 << 0 << u"\u041f\u0421\u041e 000"_s;
    QTest::newRow("answer ДА is Cyrillic")
        << 2 << 50 << u"otvet"_s << 0 << 2 << 0 << u"\u0414\u0410"_s;
}

void BanksTest::exactCharacters()
{
    QFETCH(int, lab);
    QFETCH(int, pos);
    QFETCH(QString, field);
    QFETCH(int, slot);
    QFETCH(int, size);
    QFETCH(int, at);
    QFETCH(QString, expected);
    const QString text = FieldText(BankOf(lab)[pos], field, slot);
    QCOMPARE(text.size(), size);
    QCOMPARE(text.mid(at, expected.size()), expected);
}

void BanksTest::recordsAsListed_data()
{
    QTest::addColumn<int>("lab");
    QTest::addColumn<int>("pos");
    for (int lab = 1; lab <= 4; ++lab)
        for (int pos = 0; pos < BankSize; ++pos)
            QTest::addRow("lab %d position %d", lab, pos) << lab << pos;
}

void BanksTest::recordsAsListed()
{
    QFETCH(int, lab);
    QFETCH(int, pos);
    const QByteArray listed(ListedDigests.at(std::size_t(lab - 1)).at(std::size_t(pos)));
    QCOMPARE(RecordDigest(BankOf(lab)[pos]), listed);
}

// A change in any one field, slot or flag must change the digest, or a match proves little.
void BanksTest::digestSeesEveryField_data()
{
    QTest::addColumn<Mutation>("change");
    QTest::newRow("a blank added to the text") << Mutation([](vopr& v) { v.vopros.append(u' '); });
    QTest::newRow("animation id") << Mutation([](vopr& v) { v.anima = 447; });
    QTest::newRow("picture id") << Mutation([](vopr& v) { v.image = 135; });
    QTest::newRow("answer moved to the next slot") << Mutation([](vopr& v) {
        v.otvet[2] = v.otvet[1];
        v.otvet[1].clear();
    });
    QTest::newRow("choice flag") << Mutation([](vopr& v) { v.vybor = !v.vybor; });
    QTest::newRow("Latin a for Cyrillic a") << Mutation([](vopr& v) { v.vari[0] = u"a"_s; });
    QTest::newRow("verno of the last slot") << Mutation([](vopr& v) { v.verno[6] = true; });
}

void BanksTest::digestSeesEveryField()
{
    QFETCH(Mutation, change);
    vopr v = ValidTyped();
    v.vari[0] = u"\u0430"_s;
    const QByteArray before = RecordDigest(v);
    change(v);
    QVERIFY(RecordDigest(v) != before);
}

// The keys and texts that taught wrong facts: what each slot holds now, and the wrong text that no
// text of the record may hold any more (none where a slot was added).
void BanksTest::mendedRecords_data()
{
    QTest::addColumn<int>("lab");
    QTest::addColumn<int>("pos");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("now");
    QTest::addColumn<QString>("wrong");
    QTest::newRow("lab 1/1 shortest LSSU with both flags")
        << 1 << 1 << u"otvet"_s << 0 << u"8"_s << u"9"_s;
    QTest::newRow("lab 1/1 shortest LSSU with one flag")
        << 1 << 1 << u"otvet"_s << 1 << u"7"_s << QString();
    QTest::newRow("lab 1/2 one-flag pair") << 1 << 2 << u"otvet"_s << 2 << u"7 8"_s << QString();
    QTest::newRow("lab 1/2 one-flag pair reversed")
        << 1 << 2 << u"otvet"_s << 3 << u"8 7"_s << QString();
    QTest::newRow("lab 2/0 frame of 125 microseconds")
        << 2 << 0 << u"vari"_s << 0 << u"Побайтно,с интервалом 125 мкс"_s
        << u"Побайтно,с интервалом 125 мс"_s;
    QTest::newRow("lab 2/9 check field of 16 bits")
        << 2 << 9 << u"vari"_s << 2 << u"Формируется 16 бит"_s << u"Формируется 5 бит"_s;
    QTest::newRow("lab 3/29 BIB is the indicator bit")
        << 3 << 29 << u"vopros"_s << 0
        << u"В какое значение устанавливается ОБИ (BIB) при методе ПЦП?"_s
        << u"В какое значение устанавливается ОБИ (BSN) при методе ПЦП?"_s;
    QTest::newRow("lab 3/15 indicator bits set to 1 in cyclic retransmission")
        << 3 << 15 << u"verno"_s << 2 << u"1"_s << QString();
    QTest::newRow("lab 3/15 ignored stays right beside it")
        << 3 << 15 << u"verno"_s << 3 << u"1"_s << QString();
    QTest::newRow("lab 3/37 the full name of the delay")
        << 3 << 37 << u"otvet"_s << 1 << u"ЗАДЕРЖКА ПОДТВЕРЖДЕНИЯ"_s << QString();
    QTest::newRow("lab 3/37 the short name stays first")
        << 3 << 37 << u"otvet"_s << 0 << u"ЗАДЕРЖКА"_s << QString();
    QTest::newRow("lab 3/53 N2 by the bank's own formula")
        << 3 << 53 << u"otvet"_s << 0 << u"43"_s << u"36"_s;
    QTest::newRow("lab 4/15 FIB and BIB are the indicator bits")
        << 4 << 15 << u"vopros"_s << 0
        << u"Как используются поля ПБИ (FIB) и ОБИ (BIB) при исправлении ошибок по методу ПЦП "
           u"ЗНСЕ?"_s
        << u"Как используются поля ПБИ (FSN) и ОБИ (BSN) при исправлении ошибок по методу ПЦП "
           u"ЗНСЕ?"_s;
    QTest::newRow("lab 4/15 indicator bits set to 1 in cyclic retransmission")
        << 4 << 15 << u"verno"_s << 2 << u"1"_s << QString();
    QTest::newRow("lab 4/15 ignored stays right beside it")
        << 4 << 15 << u"verno"_s << 3 << u"1"_s << QString();
    QTest::newRow("lab 4/47 retransmission from FSN 87")
        << 4 << 47 << u"otvet"_s << 0 << u"87 0"_s << u"86 0"_s;
    QTest::newRow("lab 4/47 retransmission from FSN 87, reversed")
        << 4 << 47 << u"otvet"_s << 1 << u"0 87"_s << u"0 86"_s;
}

void BanksTest::mendedRecords()
{
    QFETCH(int, lab);
    QFETCH(int, pos);
    QFETCH(QString, field);
    QFETCH(int, slot);
    QFETCH(QString, now);
    QFETCH(QString, wrong);
    const vopr& v = BankOf(lab)[pos];
    QCOMPARE(FieldText(v, field, slot), now);
    if (!wrong.isEmpty()) {
        for (const auto& [name, text] : TextsOf(v))
            QVERIFY2(text != wrong, qPrintable(name));
    }
}

void BanksTest::bankForLab_data()
{
    QTest::addColumn<int>("nomer");
    QTest::addColumn<int>("lab");
    QTest::newRow("1") << 1 << 1;
    QTest::newRow("2") << 2 << 2;
    QTest::newRow("3") << 3 << 3;
    QTest::newRow("4") << 4 << 4;
    QTest::newRow("none chosen") << 0 << 0;
    QTest::newRow("5") << 5 << 0;
    QTest::newRow("negative") << -1 << 0;
    QTest::newRow("12") << 12 << 0;
}

void BanksTest::bankForLab()
{
    QFETCH(int, nomer);
    QFETCH(int, lab);
    const std::array<const Bank*, 5> expected { nullptr, &VoprosyLab1, &VoprosyLab2, &VoprosyLab3,
        &VoprosyLab4 };
    QCOMPARE(BankForLab(nomer), expected[lab]);
}

QTEST_APPLESS_MAIN(BanksTest)
#include "banks_test.moc"
