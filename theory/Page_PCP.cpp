// The page of lab 3: preventive cyclic retransmission, with its animation surface.

#include "PageDesign.h"
#include "TheoryPages.h"

namespace theory {

namespace {

// clang-format off
constexpr std::u16string_view kMemo15[] = {
    u"     Метод     превентивного     циклического     повторения   (английская аббревиатура PCR) ",
    u"заключается в   повторении   всех переданных, но неподтвержденных значащих СЕ. ",
    u"Повторная передача осуществляется при отсутствии новых значащих СЕ. Положительное ",
    u"подтверждение реализуется с помощью присвоения прямого порядкового номера ",
    u"последней принятой СЕ обратному порядковому номеру СЕ, передаваемой в ",
    u"противоположном направлении.",
    u"     Реализуется, когда время распространения СЕ по звену > 15 мс. Используется, если ЗС ",
    u"организовано через спутник, между континентами и т.д.",
    u"",
    u"                                                         ",
    u"",
    u"1. Все ЗНСЕ помещаются в БПП; каждой присваивается ППН на единицу больше ",
    u"    предыдущей. ",
    u"",
    u"2. СЕ передаются по звену сигнализации согласно ППН и могут циклически повторяться до ",
    u"    тех пор, пока не будет передано положительное подтверждение.",
    u"",
    u"3. Если приходит положительное подтверждение, то СЕ с данным порядковым номером и ",
    u"    предшествующие из БПП стираются. ",
    u"    В качестве положительного подтверждения обратному порядковому номеру ",
    u"    присваивается прямой порядковый номер последней правильно принятой СЕ: ",
    u"                                               +",
    u"                             ОПН=ППН",
    u"    ",
    u"    БИ в данном методе не анализируются. Они всегда равны \"1\".",
    u" ",
    u"В этом методе ЗНСЕ новые имеют приоритет над ЗНСЕ из БПП.",
    u"           1. СЕСЗ (LSSU)",
    u"           2. ЗНСЕ (MSU) из БПП при превышении порогов N1, N2",
    u"           3. ЗНСЕ (MSU) новые",
    u"           4. ЗНСЕ (MSU) из БПП",
    u"           5. ЗПСЕ (FISU)",
    u"           6. Флаги (F)",
};

// clang-format on

constexpr canvas::ChartBackdrop kChartPCPBackdrop {
    .panelColor = 15658734, // light grey, RGB EEEEEE
    .backWallColor = std::nullopt,
};

constexpr ControlDesign kControls[] = {
    { .name = "Label4",
        .kind = Kind::Title,
        .bounds = { 16, 0, 481, 49 },
        .anchors = kTopOnly,
        .font = { "Arial", 21, ui::Bold },
        .color = ui::bgr::Maroon,
        .text = u"Метод превентивного циклического повторения",
        .wordWrap = true },
    { .name = "Memo15",
        .kind = Kind::TextBlock,
        .bounds = { 8, 56, 481, 454 },
        .anchors = kFollowWidth,
        .font = { "MS Sans Serif", 11 },
        .lines = kMemo15 },
    { .name = "ChartPCP",
        .kind = Kind::Surface,
        .bounds = { 0, 499, 497, 223 },
        .anchors = kTopOnly,
        .backdrop = &kChartPCPBackdrop,
        .click = &TheoryPages::ChartPCPClick },
    { .name = "Edit8",
        .kind = Kind::Heading,
        .bounds = { 155, 172, 185, 21 },
        .anchors = kTopOnly,
        .font = { "Arial", 16, ui::Bold },
        .color = ui::bgr::Maroon,
        .text = u"Алгоритм метода ПЦП" },
    { .name = "BBPCP",
        .kind = Kind::Button,
        .bounds = { 176, 733, 139, 25 },
        .anchors = kTopOnly,
        .font = { "Arial", 13, ui::Bold },
        .color = ui::bgr::Blue,
        .text = u"Метод ПЦП",
        .click = &TheoryPages::BBPCPClick },
};

// In order of setting; the button stays 234 px under the top of its surface.
constexpr ui::LayoutRow kLayout[] = {
    { "Label4", ui::Setting::Top, 0, 0 },
    { "Memo15", ui::Setting::FontSize, 8, 12 },
    { "Memo15", ui::Setting::Top, 56, 56 },
    { "Memo15", ui::Setting::Height, 454, 703 },
    { "Edit8", ui::Setting::Top, 172, 236 },
    { "ChartPCP", ui::Setting::Top, 499, 747 },
    { "BBPCP", ui::Setting::Top, 234, 234, "ChartPCP" },
};

// The first Top and Height figures of kLayout are those of the bounds above, so a moved control
// needs both places changed. BBPCP is given by its distance from ChartPCP: 499 + 234 = 733, the
// top in its bounds, and 747 + 234 = 981 for the second pair of figures. Its row stays behind the
// row of ChartPCP so that it builds on the new position. The reference must name a control in
// kControls.
constexpr PageDesign kPagePCP {
    .controls = kControls,
    .reference = "Memo15",
    .threshold = 600,
    .layout = kLayout,
    .resize = &TheoryPages::ScrollBoxPCPResize,
};

} // namespace

// Callers get the page through this function because the constant itself is local to this source
// file, as are the tables it is built from.
const PageDesign& PagePCP()
{
    // No copy is made; the reference points to a constant that exists for the whole run.
    return kPagePCP;
}

} // namespace theory
