// The page of lab 4: the basic error correction method, with its animation surface.

#include "PageDesign.h"
#include "TheoryPages.h"

namespace theory {

namespace {

// clang-format off
constexpr std::u16string_view kMemo16[] = {
    u"     Базовый метод коррекции ошибок заключается в повторении всех значащих сигнальных ",
    u"единиц, не получивших подтверждения с противоположной стороны. ",
    u"     Положительное подтверждение реализуется с помощью присвоения прямого ",
    u"порядкового номера последней принятой СЕ обратному порядковому номеру СЕ, ",
    u"передаваемой в противоположном направлении.",
    u"     Отрицательное подтверждение реализуется с помощью инвертирования обратного бита ",
    u"индикатора.",
    u"     Реализуется, когда время распространения СЕ по звену сигнализации <15 мс.",
    u"",
    u"",
    u"",
    u"",
    u"1.   Все ЗНСЕ, поступающие с 3-го уровня, помещаются в БПП (буфер повторной передачи). ",
    u"      Каждой СЕ присваивается свой ППН (0..127), у каждой СЕ ППН на 1 больше, чем у  ",
    u"      предыдущей. ",
    u"",
    u"2.   СЕ согласно порядковым номерам передаются по звену сигнализации (ЗС). ",
    u"",
    u"3.   Если СЕ приходит без искажений, то она передается на 3-й уровень, и на нее ",
    u"      формируется положительное подтверждение.",
    u"      Обратному порядковому номеру присваивается ППН последней правильно принятой ",
    u"      единицы.                               +",
    u"                                    ОПН=ППН",
    u"                                    ОБИ=ПБИ",
    u"",
    u"4.    Если СЕ принимается с искажением, то такая СЕ стирается, и на нее формируется ",
    u"       отрицательное подтверждение.",
    u"                                                     +",
    u"                                    ОПН=ППН ",
    u"                                              ____",
    u"                                    ОБИ=ПБИ ",
    u"",
    u"5.   Если приходит положительное подтверждение, то СЕ с данным ППН и предшествующие ",
    u"      стираются из БПП.",
    u"",
    u"6.   Если приходит отрицательное подтверждение, то все СЕ с ППН=ОПН+1 передаются ",
    u"      вновь. При этом ПБИ=ОБИ.",
    u"",
    u"Если СЕ без искажений, то она передается на 3-й уровень. ",
    u"Если СЕ с искажением, она стирается. ",
    u"Все незначащие СЕ имеют ППН=ППН последней переданной ЗНСЕ.",
    u"",
    u"     При основном методе защиты от ошибок СЕ имеют следующий приоритет:",
    u"",
    u"                1. СЕСЗ (LSSU) - максимальный приоритет",
    u"                2. ЗНСЕ (MSU) из БПП",
    u"                3. ЗНСЕ (MSU) новые",
    u"                4. ЗПСЕ (FISU)",
    u"                5. Флаги (F)",
};

// clang-format on

constexpr canvas::ChartBackdrop kChartBaseBackdrop {
    .panelColor = 15263976, // light grey, RGB E8E8E8
    .backWallColor = std::nullopt,
};

constexpr ControlDesign kControls[] = {
    { .name = "Label5",
        .kind = Kind::Title,
        .bounds = { 8, 8, 486, 24 },
        .anchors = kTopOnly,
        .font = { "Arial", 21, ui::Bold },
        .color = ui::bgr::Maroon,
        .text = u"Основной (базовый) метод защиты от ошибок" },
    { .name = "Memo16",
        .kind = Kind::TextBlock,
        .bounds = { 8, 40, 480, 671 },
        .anchors = kFollowWidth,
        .font = { "MS Sans Serif", 11 },
        .lines = kMemo16 },
    { .name = "ChartBase",
        .kind = Kind::Surface,
        .bounds = { -3, 697, 497, 226 },
        .anchors = kTopOnly,
        .backdrop = &kChartBaseBackdrop,
        .click = &TheoryPages::ChartBaseClick },
    { .name = "Edit9",
        .kind = Kind::Heading,
        .bounds = { 120, 160, 265, 30 },
        .anchors = kTopOnly,
        .font = { "Arial", 19, ui::Bold },
        .color = ui::bgr::Maroon,
        .text = u"Алгоритм базового метода" },
    { .name = "BBBase",
        .kind = Kind::Button,
        .bounds = { 165, 934, 169, 25 },
        .anchors = kTopOnly,
        .font = { "Arial", 13, ui::Bold },
        .color = ui::bgr::Blue,
        .text = u"Базовый метод",
        .click = &TheoryPages::BBBaseClick },
};

// In order of setting; the button stays 237 px under the top of its surface.
constexpr ui::LayoutRow kLayout[] = {
    { "Label5", ui::Setting::Top, 8, 8 },
    { "Memo16", ui::Setting::FontSize, 8, 12 },
    { "Memo16", ui::Setting::Top, 40, 40 },
    { "Memo16", ui::Setting::Height, 671, 1016 },
    { "Edit9", ui::Setting::Top, 160, 232 },
    { "ChartBase", ui::Setting::Top, 697, 1049 },
    { "BBBase", ui::Setting::Top, 237, 237, "ChartBase" },
};

constexpr PageDesign kPageBase {
    .controls = kControls,
    .reference = "Memo16",
    .threshold = 600,
    .layout = kLayout,
    .resize = &TheoryPages::ScrollBoxBaseResize,
};

} // namespace

const PageDesign& PageBase()
{
    return kPageBase;
}

} // namespace theory
