#include "Labs.h"

namespace {

QString Text(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

// Rows are looked up by their number, so the table keeps them in order from 1.
constexpr bool NumberedInOrder()
{
    for (int i = 0; i < kLabCount; ++i) {
        if (kLabs[std::size_t(i)].nomer != i + 1)
            return false;
    }
    return true;
}
// (Whether each row has its bank is checked by banks_test: the sanitizer build cannot compare
// the banks' addresses at compile time.)
static_assert(NumberedInOrder(), "the labs are numbered 1, 2, ... in order");

} // namespace

const LabRow* FindLab(int nomer)
{
    if (nomer < 1 || nomer > kLabCount)
        return nullptr;
    return &kLabs[std::size_t(nomer - 1)];
}

const Bank* BankForLab(int nomer)
{
    const LabRow* lab = FindLab(nomer);
    return lab ? lab->bank : nullptr;
}

QString LabTitle(int nomer)
{
    const LabRow* lab = FindLab(nomer);
    return lab ? Text(lab->title) : QString();
}

QString LabButtonCaption(int nomer)
{
    const LabRow* lab = FindLab(nomer);
    return lab ? Text(lab->button) : QString();
}

QString TheoryCaption(int nomer)
{
    const LabRow* lab = FindLab(nomer);
    return lab ? Text(lab->theoryCaption) : QString();
}
