#pragma once

#include <QString>
#include <string_view>

namespace ui {

// The program's tables keep their texts as UTF-16 literals; widgets take QString.
inline QString Text(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

} // namespace ui
