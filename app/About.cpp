#include "About.h"

#include "ui/Access.h"
#include "ui/Controls.h"
#include "ui/WindowDesign.h"

#include <QLabel>
#include <array>

TFormAbout* FormAbout = nullptr;

namespace {

using ui::ControlKind;

constexpr ui::FontDesign kArial16Bold { "Arial", 16, ui::Bold };
constexpr ui::FontDesign kSansBold { "MS Sans Serif", 11, ui::Bold };

constexpr std::array<ui::ControlRow, 7> kControls { {
    { .name = "Image1",
        .kind = ControlKind::Picture,
        .bounds = { 8, 8, 177, 241 },
        .resource = ":/pictures/about.svg",
        .accessibleName = u"Рисунок: университет под сетью сигнализации",
        .description = u"Здание университета под сетью сигнализации и рабочее место с терминалом" },
    { .name = "Label1",
        .bounds = { 192, 32, 233, 49 },
        .font = kArial16Bold,
        .text = u"Цикл лабораторных работ для  изучения",
        .flags = ui::FixedSize | ui::Centred | ui::WordWrap },
    { .name = "Label2",
        .bounds = { 208, 72, 195, 20 },
        .font = kArial16Bold,
        .text = u"системы сигнализации",
        .flags = ui::FixedSize | ui::Centred },
    { .name = "Label3",
        .bounds = { 264, 96, 78, 22 },
        .font = ui::FontDesign { "Arial", 19, ui::Bold },
        .color = ui::bgr::Green,
        .text = u"ОКС №7" },
    { .name = "Label5",
        .bounds = { 240, 144, 126, 13 },
        .font = kSansBold,
        .text = u"Автор: выпускник кафедры" },
    { .name = "Label6",
        .bounds = { 208, 168, 200, 13 },
        .font = kSansBold,
        .text = u"Руководитель: доцент кафедры" },
    { .name = "Label4",
        .bounds = { 224, 192, 166, 13 },
        .font = kSansBold,
        .text = u"Дипломный проект, 2002 г." },
} };

constexpr ui::WindowDesign kDesign {
    .name = "FormAbout",
    .caption = u"О программе",
    .icon = ":/icons/oks7.svg",
    .outer = { 443, 284 },
    .color = 16777088, // light aqua, RGB 80FFFF
    .border = ui::Border::Single,
    .borderIcons = ui::CloseBox,
    .controls = kControls,
};

} // namespace

const ui::WindowDesign& FormAboutDesign()
{
    return kDesign;
}

TFormAbout::TFormAbout(QWidget* parent)
    : ui::Form(parent)
{
    ui::BuildWindow(this, FormAboutDesign());
    // A screen reader reads a window's labels of fewer than three words not at all: the title's
    // three lines are read as the one sentence they make.
    auto* title = ui::Control<QLabel>(this, "Label1");
    QStringList lines;
    for (const char* name : { "Label1", "Label2", "Label3" }) {
        auto* line = ui::Control<QLabel>(this, name);
        lines << line->text();
        if (line != title)
            ui::SetReadAsPartOf(line, title);
    }
    title->setAccessibleName(ui::SpokenText(lines.join(QLatin1Char(' '))));
}
