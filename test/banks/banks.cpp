/*
 * Turns a lab number of one character, "1" to "4", into its bank; other text gives null.
 */
#include "test/banks/banks.h"

const Bank* BankForLab(const QString& nomer)
{
    static constexpr std::array<const Bank*, 4> banks { &VoprosyLab1, &VoprosyLab2, &VoprosyLab3,
        &VoprosyLab4 };
    if (nomer.size() != 1)
        return nullptr;
    // "3" gives index 2; a character below "1" gives a negative index, refused below.
    const int lab = nomer.front().unicode() - u'1';
    if (lab < 0 || lab >= int(banks.size()))
        return nullptr;
    return banks[lab];
}
