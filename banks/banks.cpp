/*
 * Maps a lab's number to the address of its fixed bank, without copying it.
 */
#include "banks/banks.h"

const Bank* BankForLab(int nomer)
{
    static constexpr std::array<const Bank*, 4> banks { &VoprosyLab1, &VoprosyLab2, &VoprosyLab3,
        &VoprosyLab4 };
    if (nomer < 1 || nomer > int(banks.size()))
        return nullptr;
    return banks[std::size_t(nomer - 1)];
}
