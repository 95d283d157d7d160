#pragma once

#include <QString>
#include <QtGlobal>
#include <array>

// Accepted typed answers, filled from slot 0; unused slots are empty.
using vari_no = std::array<QString, 4>;
// Variant texts of a choice question, filled from slot 0; unused slots are empty.
using Vari = std::array<QString, 7>;

// One question. The field order is the record layout the banks are written in.
struct vopr
{
    QString vopros; // may hold "\r\n" line breaks
    qint32 anima = 0; // animation id, 0 = none
    qint32 image = 0; // picture id, 0 = none
    vari_no otvet {};
    bool vybor = false; // true: answered by ticking variants
    Vari vari {};
    std::array<bool, 7> verno {}; // verno[k]: variant k is correct
};

inline constexpr int BankSize = 54;
using Bank = std::array<vopr, BankSize>;

// The fixed banks of labs 1 to 4 (the rows of banks/Labs.h name them); never written to.
extern const Bank VoprosyLab1;
extern const Bank VoprosyLab2;
extern const Bank VoprosyLab3;
extern const Bank VoprosyLab4;

// The bank of lab `nomer`; nullptr for a number no lab has.
const Bank* BankForLab(int nomer);

enum class VoprKind { PlainTyped, TypedWithImage, TypedWithAnima, Choice };

// How a record is presented, checked in this order: vybor wins over the ids.
constexpr VoprKind KindOf(bool vybor, qint32 image, qint32 anima)
{
    if (vybor)
        return VoprKind::Choice;
    if (image >= 1)
        return VoprKind::TypedWithImage;
    if (anima < 1)
        return VoprKind::PlainTyped;
    return VoprKind::TypedWithAnima;
}

inline VoprKind KindOf(const vopr& v)
{
    return KindOf(v.vybor, v.image, v.anima);
}
