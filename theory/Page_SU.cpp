// The page of lab 1: the formats and fields of the signal units.

#include "PageDesign.h"
#include "TheoryPages.h"

namespace theory {

namespace {

// clang-format off
constexpr std::u16string_view kMemo1[] = {
    u"     Сигнальная информация передается через звено сигнализации с помощью пакетов ",
    u"данных, называемых сигнальными единицами (Signal Unit - SU). ",
    u"     Различаются три типа сигнальных единиц:",
    u"•     значащая сигнальная единица (Message Signal Unit - MSU);",
    u"•     сигнальная единица состояния звена (Link Status Signal Unit - LSSU);",
    u"•     заполняющая сигнальная единица (Fill In Signal Unit - FISU).",
    u"     Значащие сигнальные единицы повторяются в случае ошибки, сигнальные единицы ",
    u"состояния звена и заполняющие сигнальные единицы не повторяются.",
};

constexpr std::u16string_view kMemo2[] = {
    u"ЗПСЕ передаются по звену сигнализации, когда нет необходимости передавать какую-либо ",
    u"сигнальную информацию.",
};

constexpr std::u16string_view kMemo3[] = {
    u"     Флаг (Flag - F) отмечает начало и конец сигнальной единицы. Последовательность битов",
    u"во флаге: 01111110.",
    u"     Прямой порядковый номер - ППН (Forward Sequence Number - FSN) - порядковый номер ",
    u"передаваемой сигнальной единицы.",
    u"     Обратный порядковый номер - ОПН (Backward Sequence Number - BSN) - это порядковый ",
    u"номер подтверждаемой сигнальной единицы. ",
    u"Поля FSN и BSN занимают  по 7 бит (от 0 до 127 в циклически повторяющейся ",
    u"последовательности).",
    u"     Прямой бит-индикатор - ПБИ (Forward Indicator Bit - FIB) совместно с FSN используется для ",
    u"обеспечения правильной последовательности сигнальных единиц. ",
    u"     Обратный бит-индикатор - ОБИ (Backward Indicator Bit - BIB) совместно с BSN используется ",
    u"для осуществления функций подтверждения.",
    u"     Индикатор длины (Length indicator - LI) служит для указания числа байтов, следующих за ",
    u"байтом индикатора длины и предшествующих проверочным битам, занимает 6 бит.",
    u"     Индикатор длины идентифицирует три типа сигнальных единиц:",
    u"LI = 0, если это заполняющая сигнальная единица FISU;",
    u"LI = 1 или 2, если это сигнальная единица состояния звена LSSU;",
    u"LI >2, если это значащая сигнальная единица MSU. Теоретически значение LI от 3-х до 63-х, ",
    u"практически же LI>5.",
    u"     Проверочные биты (Check Bits - CK) - это 16 битов информации для обнаружения ошибок, ",
    u"полученные путем линейных операций над предыдущими битами сигнальной единицы.",
    u"     Байт служебной информации БСИ (Signalling Information Octet - SIO) делится на:",
    u"- индикатор потребителя (Service indicator - SI). Служит для установления соответствия ",
    u"сигнальной информации конкретной подсистеме пользователя;",
    u"- индикатор сети NI (поле подвида службы (subservice field - SSF)). Использу  ется для ",
    u"определения применяемой системы нумерации. Позволяет отличить международные ",
    u"сообщения от национальных.",
};

constexpr std::u16string_view kMemo4[] = {
    u"     СЕСЗ передаются по звену сигнализации, когда требуется ввести в работу звено ",
    u"сигнализации, т.е. выполнить процедуру фазирования.",
    u"     В LSSU после ИД передается поле состояний ПСО (SF), на которое отводится 1 или 2 ",
    u"байта, но сейчас используется только 3 бита \"ABC\". ",
};

constexpr std::u16string_view kMemo5[] = {
    u"В этих битах могут быть переданы индикации:",
    u"000 - отключено - СИО (SIO)",
    u"001 - нормальное фазирование - СИН (SIN)",
    u"010 - аварийное фазирование - СИА (SIE)",
    u"011 - не работает - СИНР (SIOS)",
    u"100 - процессор отключен - СИПО (SIPO)",
    u"101 - занято - СИЗ (SIB)",
};

constexpr std::u16string_view kMemo6[] = {
    u"     Индикатор службы SI (4 младших  бита SIO) кодируется так:",
    u"DCBA",
    u"0000 - управление сетью сигнализации;",
    u"0001 - тест звена сигнализации;",
    u"0011 - SCCP - подсистема управления соединением сигнализации;",
    u"0100 - TUP - подсистема пользователя телефонии;",
    u"0101 - ISUP - подсистема пользователя ЦСИС;",
    u"Остальные кодовые комбинации - резерв.",
    u"     ",
    u"     Поле подслужбы SSF (4 старших бита SIO) содержит индикатор сети (биты С и D) и два ",
    u"резервных бита (биты А и В).  Поле кодируется так:",
    u"DС",
    u"00 - международная сеть;",
    u"01 - резерв (только для международного применения);",
    u"10 - национальная сеть (в России - междугородная сеть);",
    u"11 - резерв для национального применения (в России - местная сеть)",
};

constexpr std::u16string_view kMemo7[] = {
    u"Поле сигнальной информации (Signalling Information Field - SIF) состоит из целого числа байтов, ",
    u"от 2-х до 62-х.  Это поле предназначено для передачи полезной информации по звену ",
    u"сигнализации. МТР не распознает содержимое SIF, кроме этикетки маршрутизации (ЭМ), ",
    u"которая используется для маршрутизации сообщений в сети сигнализации.",
    u"ЭМ предполагает присвоение каждому пункту сети сигнализации однозначного кода, ",
    u"содержащего 14 битов.",
    u" Этикетка маршрутизации содержит 4 байта и включает следующие поля (рис. 3.6):",
    u"код пункта назначения (Destination Point Code - DPC);",
    u"•    код исходящего пункта (Origination Point Code - ОРС);",
    u"•    поле селекции звена сигнализации SLS.",
};

constexpr std::u16string_view kMemo9[] = {
    u"     CIC - код идентификатора канала.Здесь перелается номер разговорного канала, для ",
    u"которого предназначено сообщение. Четыре младших бита поля CIC - поле селекции звена ",
    u"сигнализации SLS. SLS служит для определения, по какому звену сигнализации будет ",
    u"передаваться сообщение, чтобы равномерно распределить нагрузку по всем звеньям. ",
};

constexpr std::u16string_view kMemo8[] = {
    u"     Для некоторых подсистем пользователя, кроме этикетки маршрутизации, в состав ",
    u"этикетки входит дополнительная информация. Существует четыре типа этикеток. ",
    u"     В подсистеме ISUP поле SLS - это отдельное поле по отношению к коду идентификатора ",
    u"канала.",
};

constexpr std::u16string_view kMemo10[] = {
    u"     Сигнальная информация содержит информацию о реальном пользователе (один или более ",
    u"сигналов по обслуживанию телефонного вызова или передачи данных, информацию по ",
    u"управлению и техобслуживанию и т.д.) и информацию, определяющую тип и формат ",
    u"сообщения. В сигнальную информацию входит этикетка.",
};

constexpr std::u16string_view kMemo11[] = {
    u"     Здесь Н0 и Н1 - коды заголовков, которые определяют, какое передается сообщение. ",
    u"     В коде заголовка Н0 4 бита, которые кодируют группы сообщений.",
    u"0000 - в резерве",
    u"0001 - собщение перехода на резерв и восстановление работы по исходному звену",
    u"0010 - сообщение аварийного перехода на резервное звено сигнализации",
    u"0011 - сообщение управляемой передачи и перегрузки пучка маршрутов",
    u"0100 - \"передача запрещена\", \"передача разрешена\", \"передача ограничена\"",
    u"0101 - сообщение тестирования пучка маршрутов сигнализации",
    u"0110 - сообщение запрещения управления",
    u"0111 - в резерве",
    u"1000 - сообщение разъединения звена данных сигнализации",
    u"Оставшиеся 7 кодов - в резерве.",
    u"     Каждой группе сообщений со свом кодом заголовка Н0 соответствует группа сигналов ",
    u"команд с кодом заголовка Н1.",
};

// clang-format on

constexpr FontDesign kText { "MS Sans Serif", 12 };

constexpr ControlDesign Memo(const char* name, QRect bounds, Lines lines)
{
    return { .name = name,
        .kind = Kind::TextBlock,
        .bounds = bounds,
        .anchors = kFollowWidth,
        .font = kText,
        .lines = lines };
}

constexpr ControlDesign Image(const char* name, QRect bounds, const char* picture,
    std::u16string_view shows, ui::Anchors anchors = kFollowWidth)
{
    return { .name = name,
        .kind = Kind::Picture,
        .bounds = bounds,
        .anchors = anchors,
        .picture = picture,
        .shows = shows };
}

constexpr ControlDesign kControls[] = {
    { .name = "Label1",
        .kind = Kind::Title,
        .bounds = { 20, 0, 469, 23 },
        .font = { "Arial Black", 15, ui::Underline },
        .color = 4194432, // dark purple, RGB 800040
        .text = u"Функции и коды полей сигнальных единиц" },
    Image("Image1", { 8, 152, 485, 81 }, ":/theory/msu_format.svg",
        u"Поля MSU в порядке передачи: флаг F (8 бит), BSN (7), BIB (1), FSN (7), FIB (1), LI (6), "
        u"резерв (2), SIO (8), SIF (8·n, n ≥ 2), CK (16), флаг F (8)."),
    Image("Image2", { 8, 256, 485, 89 }, ":/theory/fisu_format.svg",
        u"Поля FISU в порядке передачи: флаг F (8 бит), BSN (7), BIB (1), FSN (7), FIB (1), LI "
        u"(6), резерв (2), CK (16), флаг F (8)."),
    Image("Image3", { 8, 384, 485, 86 }, ":/theory/lssu_format.svg",
        u"Поля LSSU в порядке передачи: флаг F (8 бит), BSN (7), BIB (1), FSN (7), FIB (1), LI "
        u"(6), резерв (2), поле состояния SF (8 или 16), CK (16), флаг F (8)."),
    Image("Image4", { 8, 536, 161, 65 }, ":/theory/status_field.svg",
        u"Поле состояния: резерв и биты индикации состояния C, B, A.", ui::kLeftTop),
    Image("Image5", { 8, 1008, 485, 99 }, ":/theory/sio_structure.svg",
        u"Байт SIO: индикатор сети NI (поле подслужбы, 4 бита D, C, B, A) и индикатор службы SI "
        u"(индикатор пользователя, 4 бита D, C, B, A)."),
    Image("Image6", { 8, 1480, 485, 97 }, ":/theory/routing_label.svg",
        u"Этикетка маршрутизации, первым передаётся DPC — код пункта назначения (14 бит), затем "
        u"OPC — код исходящего пункта (14 бит), SLS — селекция звена сигнализации (4 бита) и n·8 "
        u"бит (n ≥ 0)."),
    Image("Image7", { 8, 1656, 485, 75 }, ":/theory/load_sharing.svg",
        u"Разделение нагрузки между двумя звеньями пунктов ПС a и ПС b: по одному идут сообщения с "
        u"SLS = XXX0, по другому — с SLS = XXX1."),
    Image("Image8", { 8, 1800, 485, 329 }, ":/theory/label_types.svg",
        u"Четыре типа этикеток: A (4 байта, SNMUP) — DPC, OPC и SLC; B (5 байтов, TUP) — DPC, OPC, "
        u"SLS и CIC; C (6 байтов, ISUP) — DPC, OPC, SLS и CIC; D (4 байта, SCCP) — DPC, OPC и "
        u"SLS."),
    Image("Image9", { 0, 2199, 493, 295 }, ":/theory/msu_fields.svg",
        u"MSU с разбивкой полей: SIO из индикатора службы и индикатора подсистемы пользователя по "
        u"4 бита; SIF из этикетки маршрутизации (КПН и КИП по 14 бит), кода идентификации канала "
        u"КИК (12 бит), кодов заголовков H0 и H1 и сигнальной информации."),
    Memo("Memo1", { 8, 32, 485, 120 }, kMemo1),
    { .name = "StaticText1",
        .kind = Kind::StaticText,
        .bounds = { 16, 232, 310, 17 },
        .anchors = kFollowWidth,
        .font = kText,
        .text = u"ЗНСЕ служат для передачи любой сигнальной информации." },
    Memo("Memo2", { 8, 344, 485, 40 }, kMemo2),
    Memo("Memo3", { 8, 640, 485, 369 }, kMemo3),
    Memo("Memo4", { 8, 464, 485, 73 }, kMemo4),
    Memo("Memo5", { 176, 528, 317, 113 }, kMemo5),
    Memo("Memo6", { 8, 1098, 485, 231 }, kMemo6),
    Memo("Memo7", { 8, 1328, 485, 153 }, kMemo7),
    Memo("Memo9", { 8, 1584, 477, 72 }, kMemo9),
    Memo("Memo8", { 8, 1736, 477, 71 }, kMemo8),
    Memo("Memo10", { 8, 2129, 485, 71 }, kMemo10),
    Memo("Memo11", { 8, 2509, 485, 250 }, kMemo11),
};

// In order of setting: each text block (font size, height, top), the pictures' tops, then
// StaticText1 (font size, height, top).
constexpr ui::LayoutRow kLayout[] = {
    { "Memo1", ui::Setting::FontSize, 9, 12 },
    { "Memo1", ui::Setting::Height, 120, 193 },
    { "Memo1", ui::Setting::Top, 32, 32 },
    { "Memo2", ui::Setting::FontSize, 9, 12 },
    { "Memo2", ui::Setting::Height, 40, 65 },
    { "Memo2", ui::Setting::Top, 344, 432 },
    { "Memo3", ui::Setting::FontSize, 9, 12 },
    { "Memo3", ui::Setting::Height, 369, 571 },
    { "Memo3", ui::Setting::Top, 640, 842 },
    { "Memo4", ui::Setting::FontSize, 9, 12 },
    { "Memo4", ui::Setting::Height, 73, 113 },
    { "Memo4", ui::Setting::Top, 464, 584 },
    { "Memo5", ui::Setting::FontSize, 9, 12 },
    { "Memo5", ui::Setting::Height, 113, 169 },
    { "Memo5", ui::Setting::Top, 528, 680 },
    { "Memo6", ui::Setting::FontSize, 9, 12 },
    { "Memo6", ui::Setting::Height, 231, 353 },
    { "Memo6", ui::Setting::Top, 1098, 1514 },
    { "Memo7", ui::Setting::FontSize, 9, 12 },
    { "Memo7", ui::Setting::Height, 153, 227 },
    { "Memo7", ui::Setting::Top, 1328, 1856 },
    { "Memo8", ui::Setting::FontSize, 9, 12 },
    { "Memo8", ui::Setting::Height, 71, 107 },
    { "Memo8", ui::Setting::Top, 1736, 2372 },
    { "Memo9", ui::Setting::FontSize, 9, 12 },
    { "Memo9", ui::Setting::Height, 72, 111 },
    { "Memo9", ui::Setting::Top, 1584, 2202 },
    { "Memo10", ui::Setting::FontSize, 9, 12 },
    { "Memo10", ui::Setting::Height, 71, 110 },
    { "Memo10", ui::Setting::Top, 2129, 2801 },
    { "Memo11", ui::Setting::FontSize, 9, 12 },
    { "Memo11", ui::Setting::Height, 250, 450 },
    { "Memo11", ui::Setting::Top, 2509, 3221 },
    { "Image1", ui::Setting::Top, 152, 224 },
    { "Image2", ui::Setting::Top, 256, 344 },
    { "Image3", ui::Setting::Top, 384, 496 },
    { "Image4", ui::Setting::Top, 536, 704 },
    { "Image5", ui::Setting::Top, 1008, 1408 },
    { "Image6", ui::Setting::Top, 1480, 2080 },
    { "Image7", ui::Setting::Top, 1656, 2302 },
    { "Image8", ui::Setting::Top, 1800, 2474 },
    { "Image9", ui::Setting::Top, 2199, 2911 },
    { "StaticText1", ui::Setting::FontSize, 9, 12 },
    { "StaticText1", ui::Setting::Height, 17, 24 },
    { "StaticText1", ui::Setting::Top, 232, 312 },
};

constexpr PageDesign kPageSU {
    .controls = kControls,
    .reference = "Memo1",
    .threshold = 500,
    .layout = kLayout,
    .resize = &TheoryPages::ScrollBoxSUResize,
    .scrollBarColor = 12303359, // pale pink, RGB FFBBBB
};

} // namespace

const PageDesign& PageSU()
{
    return kPageSU;
}

} // namespace theory
