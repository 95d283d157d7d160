#pragma once

// The keys the test judges by, as a record names them: a digest of every bank's keys is written
// into each record, so that a key mended later does not turn yesterday's right answers into
// forgeries.

#include "banks/banks.h"

#include <QString>
#include <array>
#include <span>

namespace results {

// What a question is judged by: the accepted typed answers, or the right variants.
struct Key
{
    vari_no otvet {};
    std::array<bool, 7> verno {};
};

// A key the banks have mended, with the key the program judged by before.
struct MendedKey
{
    int lab = 0;
    int index = 0;
    Key before;
};
std::span<const MendedKey> MendedKeys();

// The key in force for a bank question now; nullptr for a lab or index no bank has.
const Key* CurrentKey(int lab, int index);

// A short digest (16 hex digits) of the keys of all four banks as the program judges by them now,
// and of the keys as they stood before the mends.
QString BankDigest();
QString BankDigestBeforeMends();

} // namespace results
