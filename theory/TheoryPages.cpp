#include "TheoryPages.h"

#include "PageDesign.h"
#include "TextBlock.h"
#include "canvas/Chart.h"
#include "canvas/Drawing.h"
#include "theory/drawings/Descriptions.h"
#include "ui/Controls.h"
#include "ui/LayoutTable.h"
#include "ui/Text.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <string_view>
#include <utility>

namespace theory {

namespace {

// A static text is sized to its text: its width is its line's in its current font, whatever its
// anchors or the page's width; a new font (the layout's) sizes it again.
void FitStaticText(QLabel* label)
{
    QRect r = label->geometry();
    r.setWidth(ui::TextWidth(label));
    ui::MoveAnchored(label, r);
}

// Text blocks and headings show the page through the parts they leave blank. They stand on the
// page colour anyway, and where one reaches over a neighbour (a heading's box into the line under
// its run, a text block into the first line of the next) the neighbour's text stays whole.
void SeeThrough(QWidget* w)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Window, Qt::transparent);
    w->setPalette(pal);
    w->setAutoFillBackground(false);
}

QWidget* MakeHeading(QWidget* parent, const ControlDesign& c)
{
    auto* edit = new QLineEdit(ui::Text(c.text), parent);
    edit->setReadOnly(true);
    edit->setFrame(false);
    edit->setFont(ui::FontOf(c.font));
    edit->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    edit->setCursorPosition(0);
    edit->setCursor(Qt::ArrowCursor);
    // A caption, not a field: Tab passes it by and a click does not select its text.
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setAccessibleName(edit->text());
    ui::SetTextColor(edit, c.color);
    SeeThrough(edit);
    return edit;
}

QWidget* MakeTextBlock(QWidget* parent, const ControlDesign& c)
{
    auto* block = new TextBlock(parent);
    block->setFont(ui::FontOf(c.font));
    ui::SetTextColor(block, c.color);
    SeeThrough(block);
    SeeThrough(block->viewport());
    QStringList lines;
    lines.reserve(qsizetype(c.lines.size()));
    for (std::u16string_view line : c.lines)
        lines << ui::Text(line);
    block->SetLines(lines);
    // Named by its first line, which says what the block is about.
    for (const QString& line : std::as_const(lines)) {
        if (!line.trimmed().isEmpty()) {
            block->setAccessibleName(line.simplified());
            break;
        }
    }
    return block;
}

QWidget* MakeButton(QWidget* parent, const ControlDesign& c)
{
    auto* button = new QPushButton(ui::Text(c.text), parent);
    // Not a default button: Enter in a text block of the page starts no drawing.
    button->setAutoDefault(false);
    button->setFont(ui::FontOf(c.font));
    button->setCursor(Qt::PointingHandCursor);
    ui::SetTextColor(button, c.color);
    return button;
}

bool Underneath(Kind kind)
{
    return kind == Kind::Title || kind == Kind::Picture;
}

} // namespace

TheoryPages::TheoryPages(const std::array<QScrollArea*, kLabCount>& boxes)
{
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        Q_ASSERT(boxes[i]->objectName() == QLatin1String(kLabPages[i].box));
        m_pages[i].design = &kLabPages[i].design();
        m_pages[i].color = kLabPages[i].color;
        m_pages[i].boxDesignWidth = kLabPages[i].size.width();
        m_pages[i].box = boxes[i];
    }
}

TheoryPages::~TheoryPages() = default;

// A process shows the page of one lab (the program ends with its lab), so a page is built when it
// is first needed, not with the window.
void TheoryPages::EnsurePage(int lab)
{
    Page& page = m_pages.at(std::size_t(lab - 1));
    if (page.content)
        return;
    Build(page);
    const auto chart = [&page](const char* name) {
        return page.content->findChild<canvas::Chart*>(QLatin1String(name));
    };
    const auto button = [&page](const char* name) {
        return page.content->findChild<QPushButton*>(QLatin1String(name));
    };
    switch (lab) {
    case 2:
        Chart2 = chart("Chart2");
        Chart1 = chart("Chart1");
        BBMSU = button("BBMSU");
        BBLSSU = button("BBLSSU");
        BBFISU = button("BBFISU");
        BBFas = button("BBFas");
        break;
    case 3:
        ChartPCP = chart("ChartPCP");
        BBPCP = button("BBPCP");
        break;
    case 4:
        ChartBase = chart("ChartBase");
        BBBase = button("BBBase");
        break;
    default:
        break;
    }
}

bool TheoryPages::PageBuilt(int lab) const
{
    return m_pages.at(std::size_t(lab - 1)).content != nullptr;
}

QWidget* TheoryPages::Content(int lab)
{
    EnsurePage(lab);
    return m_pages.at(std::size_t(lab - 1)).content;
}

int TheoryPages::DesignWidth(int lab)
{
    EnsurePage(lab);
    return m_pages.at(std::size_t(lab - 1)).designWidth;
}

int TheoryPages::DesignClientWidth(const Page& page)
{
    const QScrollArea* box = page.box;
    return page.boxDesignWidth - 2 * box->frameWidth()
        - box->verticalScrollBar()->sizeHint().width();
}

void TheoryPages::Build(Page& page)
{
    const PageDesign& design = *page.design;
    QScrollArea* box = page.box;
    if (!box->widget())
        box->setWidget(new QWidget);
    page.content = box->widget();
    page.designWidth = DesignClientWidth(page);
    page.content->resize(page.designWidth, box->height());
    if (design.scrollBarColor) {
        QScrollBar* bar = box->verticalScrollBar();
        QPalette pal = bar->palette();
        pal.setColor(QPalette::Light, ui::ColorFromBgr(*design.scrollBarColor));
        pal.setColor(QPalette::Button, ui::ColorFromBgr(*design.scrollBarColor));
        bar->setPalette(pal);
    }

    std::vector<QWidget*> underneath;
    for (const ControlDesign& c : design.controls) {
        QWidget* w = Make(page, c);
        w->setObjectName(QLatin1String(c.name));
        if (c.kind != Kind::StaticText) // placed and fitted by itself
            ui::SetBounds(w, c.bounds, c.anchors);
        if (Underneath(c.kind))
            underneath.push_back(w);
    }
    // Titles and pictures lie under everything else, in their own creation order.
    for (auto it = underneath.rbegin(); it != underneath.rend(); ++it)
        (*it)->lower();
    FitContentHeight(page);
    box->viewport()->installEventFilter(this);
}

QWidget* TheoryPages::Make(const Page& page, const ControlDesign& c)
{
    QWidget* parent = page.content;
    const quint32 pageColor = page.color;
    switch (c.kind) {
    case Kind::Title: {
        const unsigned flags
            = ui::FixedSize | ui::Centred | (c.wordWrap ? unsigned(ui::WordWrap) : 0u);
        QLabel* label = ui::MakeLabel(parent, c.name, ui::Text(c.text), c.bounds,
            ui::FontOf(c.font), c.color, flags, c.anchors);
        ui::SetBackgroundColor(label, pageColor);
        return label;
    }
    case Kind::StaticText: {
        QLabel* label = ui::MakeLabel(parent, c.name, ui::Text(c.text), c.bounds,
            ui::FontOf(c.font), c.color, ui::FixedSize, c.anchors);
        ui::SetBackgroundColor(label, pageColor);
        FitStaticText(label);
        return label;
    }
    case Kind::Picture: {
        auto* picture
            = new ui::Picture(parent, QString::fromLatin1(c.picture), ui::Picture::Natural);
        picture->setAccessibleDescription(ui::Text(c.shows));
        return picture;
    }
    case Kind::TextBlock:
        return MakeTextBlock(parent, c);
    case Kind::Heading:
        return MakeHeading(parent, c);
    case Kind::Surface: {
        auto* chart = new canvas::Chart(parent);
        if (c.backdrop)
            chart->SetBackdrop(*c.backdrop);
        if (const SurfaceTexts* texts = FindSurfaceTexts(c.name)) {
            chart->setAccessibleName(ui::Text(texts->name));
            chart->setAccessibleDescription(ui::Text(texts->rest));
            chart->setToolTip(ui::Text(texts->tip));
        }
        if (c.click) {
            // Reached by Tab, started by Enter or Space like a click; a mouse click takes no focus.
            chart->setFocusPolicy(Qt::TabFocus);
            connect(chart, &canvas::Chart::clicked, this, c.click);
        }
        return chart;
    }
    case Kind::Button: {
        QWidget* button = MakeButton(parent, c);
        button->setAccessibleDescription(ButtonDescription(c.name));
        if (c.click)
            connect(static_cast<QPushButton*>(button), &QPushButton::clicked, this, c.click);
        return button;
    }
    }
    Q_UNREACHABLE();
}

void TheoryPages::ScrollBoxSUResize()
{
    Relayout(m_pages[0]);
}

void TheoryPages::ScrollBoxFasirResize()
{
    Relayout(m_pages[1]);
}

void TheoryPages::ScrollBoxPCPResize()
{
    Relayout(m_pages[2]);
}

void TheoryPages::ScrollBoxBaseResize()
{
    Relayout(m_pages[3]);
}

void TheoryPages::Relayout(Page& page)
{
    const PageDesign& design = *page.design;
    QWidget* reference = ui::DirectChild(page.content, design.reference);
    page.laying = true;
    page.box->verticalScrollBar()->setValue(0);
    // The new content height can bring or take away the scroll bar, which changes the width
    // again; the layout is then chosen once more. At the very edge the two could alternate, so
    // the passes are few.
    for (int pass = 0; pass < 3; ++pass) {
        const bool large = reference->width() >= design.threshold;
        ApplyLayout(page, large);
        if ((reference->width() >= design.threshold) == large)
            break;
    }
    page.laying = false;
}

void TheoryPages::ApplyLayout(Page& page, bool large)
{
    ui::ApplyLayout(page.content, page.design->layout, large, [&page](QWidget* w, int points) {
        // A text block lays its line grid for the size; a static text is sized to its text again.
        if (auto* block = qobject_cast<TextBlock*>(w)) {
            block->SetFontSize(points);
            return;
        }
        ui::SetFontPoints(w, points);
        if (auto* label = qobject_cast<QLabel*>(w))
            FitStaticText(label);
    });
    FitContentHeight(page);
    FollowViewport(page);
}

void TheoryPages::FollowViewport(Page& page)
{
    page.content->resize(page.box->viewport()->width(), page.content->height());
    ui::ApplyAnchors(page.content);
}

void TheoryPages::FitContentHeight(Page& page)
{
    int bottom = 0;
    for (const ControlDesign& c : page.design->controls) {
        if (QWidget* w
            = page.content->findChild<QWidget*>(QLatin1String(c.name), Qt::FindDirectChildrenOnly))
            bottom = std::max(bottom, w->geometry().bottom() + 1);
    }
    page.content->resize(page.content->width(), bottom);
}

bool TheoryPages::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Resize)
        return false;
    for (Page& page : m_pages) {
        if (!page.box || !page.content || watched != page.box->viewport())
            continue;
        // The content always takes the new width, as anchoring does by itself. The layout waits
        // for a drawing that runs to end, and for a scroll bar that comes or goes while it is set.
        FollowViewport(page);
        if (page.laying || page.pending)
            continue;
        page.pending = true;
        canvas::RunAfterDrawing([this, &page] {
            page.pending = false;
            (this->*page.design->resize)();
        });
    }
    return false;
}

} // namespace theory
