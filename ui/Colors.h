#pragma once

#include <QColor>
#include <QtGlobal>

namespace ui {

// The design gives colours as 0x00BBGGRR integers (blue in the high byte); this is the one place
// that turns them into Qt colours. Bits above the low 24 are ignored.
inline QColor ColorFromBgr(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// Named colours of the design, as 0x00BBGGRR values.
namespace bgr {
inline constexpr quint32 Black = 0;
inline constexpr quint32 Maroon = 128;
inline constexpr quint32 Green = 32768;
inline constexpr quint32 Red = 255;
inline constexpr quint32 Blue = 16711680;
inline constexpr quint32 White = 16777215;
inline constexpr quint32 Silver = 12632256;
inline constexpr quint32 Gray = 8421504;
inline constexpr quint32 Yellow = 65535;
inline constexpr quint32 Aqua = 16776960;
inline constexpr quint32 Navy = 8388608;
inline constexpr quint32 Purple = 8388736;
inline constexpr quint32 Teal = 8421376;
inline constexpr quint32 Olive = 32896;
inline constexpr quint32 Lime = 65280;
inline constexpr quint32 Fuchsia = 16711935;
inline constexpr quint32 ButtonFace = 0xC8D0D4; // the classic 3D face colour, D4D0C8
} // namespace bgr

} // namespace ui
