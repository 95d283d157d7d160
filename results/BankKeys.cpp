#include "BankKeys.h"

#include "banks/Labs.h"

#include <QCryptographicHash>
#include <map>
#include <utility>

namespace results {

namespace {

using namespace Qt::StringLiterals;

// The keys before the banks' mends, both rounds of them, since a record without a digest may come
// from before either. First round: lab 1, questions 1 and 2, took the two-flag LSSU lengths
// alone; lab 3, question 53, took N2 = 36; lab 4, question 47, took "86 0". Second round: lab 3
// and 4, question 15, took "Игнорируются" alone; lab 3, question 37, took "ЗАДЕРЖКА" alone.
const std::array<MendedKey, 7> kMended { {
    { 1, 1, { { u"9"_s, u"8"_s }, {} } },
    { 1, 2, { { u"9 8"_s, u"8 9"_s }, {} } },
    { 3, 53, { { u"36"_s }, {} } },
    { 4, 47, { { u"86 0"_s, u"0 86"_s }, {} } },
    { 3, 15, { {}, { false, false, false, true } } },
    { 4, 15, { {}, { false, false, false, true } } },
    { 3, 37, { { u"ЗАДЕРЖКА"_s }, {} } },
} };

Key KeyOf(const vopr& q)
{
    Key key;
    if (q.vybor)
        key.verno = q.verno;
    else
        key.otvet = q.otvet;
    return key;
}

// Every bank's keys, each question with its kind, in lab and bank order.
QString Digest(bool beforeMends)
{
    std::map<std::pair<int, int>, Key> before;
    if (beforeMends) {
        for (const MendedKey& m : kMended)
            before[{ m.lab, m.index }] = m.before;
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (int lab = 1; lab <= kLabCount; ++lab) {
        const Bank& bank = *BankForLab(lab);
        for (int i = 0; i < BankSize; ++i) {
            const vopr& q = bank.at(std::size_t(i));
            const auto found = before.find({ lab, i });
            const Key key = found != before.end() ? found->second : KeyOf(q);
            hash.addData(QByteArrayView(q.vybor ? "c" : "t", 1));
            for (const QString& answer : key.otvet)
                hash.addData(answer.toUtf8().append('\0'));
            for (const bool right : key.verno)
                hash.addData(QByteArrayView(right ? "1" : "0", 1));
        }
    }
    return QString::fromLatin1(hash.result().toHex().left(16));
}

} // namespace

std::span<const MendedKey> MendedKeys()
{
    return kMended;
}

const Key* CurrentKey(int lab, int index)
{
    static const auto keys = [] {
        std::array<std::array<Key, BankSize>, kLabCount> all {};
        for (int lab = 1; lab <= kLabCount; ++lab) {
            for (int i = 0; i < BankSize; ++i)
                all[std::size_t(lab - 1)][std::size_t(i)]
                    = KeyOf(BankForLab(lab)->at(std::size_t(i)));
        }
        return all;
    }();
    if (lab < 1 || lab > kLabCount || index < 0 || index >= BankSize)
        return nullptr;
    return &keys[std::size_t(lab - 1)][std::size_t(index)];
}

QString BankDigest()
{
    static const QString digest = Digest(false);
    return digest;
}

QString BankDigestBeforeMends()
{
    static const QString digest = Digest(true);
    return digest;
}

} // namespace results
