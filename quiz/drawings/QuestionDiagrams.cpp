#include "QuestionDiagrams.h"

#include "Descriptions.h"
#include "ui/Colors.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>
#include <vector>

namespace quiz {

namespace {

constexpr quint32 kLabelGround = 15395562; // 0xEAEAEA, the back wall: labels blend into it

struct Box
{
    int left, right, top, bottom, z0, z1;
};

struct HLine
{
    int left, right, y, z;
};

struct Place
{
    int x, y;
};

void Draw(canvas::Chart& chart, const Box& b)
{
    chart.DrawBox(b.left, b.right, b.top, b.bottom, b.z0, b.z1);
}

void Draw(canvas::Chart& chart, const HLine& l)
{
    chart.DrawHLine(l.left, l.right, l.y, l.z);
}

// Station names; "ПСb" ends in a Latin b and "TПС" begins with a Latin T.
const QString kPSa = QStringLiteral(u"\u041F\u0421\u0430");
const QString kPSb = QStringLiteral(u"\u041F\u0421b");
const QString kTPS = QStringLiteral(u"T\u041F\u0421");

// The routing diagram: ПСа, ПСb and ТПС, the two links on each side.
constexpr std::array<Box, 3> kRoutingBoxes { {
    { 10, 50, 50, 110, 20, 35 },
    { 280, 320, 50, 110, 20, 35 },
    { 145, 185, 40, 115, 20, 35 },
} };
constexpr std::array<HLine, 4> kRoutingLinks { {
    { 75, 160, 40, 3 },
    { 75, 160, 70, 3 },
    { 210, 295, 40, 3 },
    { 210, 295, 70, 3 },
} };
// Above the upper left, upper right, lower left and lower right link; OPC at the foot of ПСа,
// DPC at the foot of ПСb.
constexpr std::array<Place, 6> kRoutingLabelPlaces { { { 93, 20 }, { 228, 20 }, { 93, 50 },
    { 228, 50 }, { 20, 95 }, { 290, 95 } } };

struct RoutingLabels
{
    qint32 image;
    std::array<const char*, 6> texts; // in the order of kRoutingLabelPlaces
};
constexpr std::array<RoutingLabels, 4> kRoutingLabels { {
    { 135, { "SLS=0001", "SLS=0101", "SLS=0010", "SLS=0110", "OPC=1110", "DPC=0110" } },
    { 136, { "SLS=0110", "SLS=0001", "SLS=0111", "SLS=0010", "OPC=1111", "DPC=0111" } },
    { 137, { "SLS=1000", "SLS=1011", "SLS=1001", "SLS=1100", "OPC=0011", "DPC=0111" } },
    { 138, { "SLS=0010", "SLS=1010", "SLS=0011", "SLS=1011", "OPC=0110", "DPC=1110" } },
} };

// The link-set diagram: a red link sets the pen red for itself and everything after it.
struct Link
{
    bool red;
    HLine line;
    Place numberAt;
    const char* number;
};
struct LinkSet
{
    qint32 image;
    std::initializer_list<Link> links; // in drawing order
};
constexpr std::array<LinkSet, 4> kLinkSets { {
    { 234,
        { { false, { 75, 295, 40, 3 }, { 190, 30 }, "1" },
            { false, { 75, 295, 60, 3 }, { 190, 50 }, "2" },
            { true, { 75, 293, 80, 4 }, { 190, 70 }, "3" } } },
    { 235,
        { { false, { 75, 295, 40, 3 }, { 190, 30 }, "1" },
            { true, { 75, 293, 80, 4 }, { 190, 70 }, "2" } } },
    { 236,
        { { false, { 75, 295, 40, 3 }, { 190, 30 }, "1" },
            { false, { 75, 295, 80, 3 }, { 190, 70 }, "3" },
            { true, { 75, 293, 60, 4 }, { 190, 50 }, "2" } } },
    { 237, { { false, { 75, 293, 60, 3 }, { 190, 50 }, "1" } } },
} };
constexpr std::array<Box, 2> kLinkSetBoxes { {
    { 10, 50, 50, 120, 20, 35 },
    { 280, 320, 50, 120, 20, 35 },
} };

template <class Table> auto Find(const Table& table, qint32 image) -> decltype(&table[0])
{
    for (const auto& entry : table) {
        if (entry.image == image)
            return &entry;
    }
    return nullptr;
}

} // namespace

canvas::ChartBackdrop ChartImageBackdrop()
{
    canvas::ChartBackdrop backdrop;
    backdrop.backWallColor = kLabelGround;
    backdrop.sideWallColor = ui::bgr::Silver;
    return backdrop;
}

bool DrawRoutingDiagram(canvas::Chart& ChartImage, qint32 image, const DrawFn& draw)
{
    const RoutingLabels* labels = Find(kRoutingLabels, image);
    if (!labels)
        return false;
    ChartImage.ClearChart();
    ChartImage.SetFontColor(ui::bgr::Black);
    ChartImage.SetPenColor(ShownColor(draw(kRoutingPenBound)));
    ChartImage.SetPenWidth(3);
    ChartImage.SetBrushColor(ShownColor(draw(kRoutingBrushBound)));
    for (const Box& box : kRoutingBoxes)
        Draw(ChartImage, box);
    for (const HLine& link : kRoutingLinks)
        Draw(ChartImage, link);

    ChartImage.SetFontHeight(8);
    ChartImage.SetFontName(QStringLiteral("System"));
    ChartImage.SetFontColor(ui::bgr::White);
    ChartImage.DrawText3D(35, 55, 2, kPSa);
    ChartImage.DrawText3D(305, 55, 2, kPSb);
    ChartImage.DrawText3D(170, 50, 2, kTPS);

    ChartImage.SetFontColor(ui::bgr::Black);
    ChartImage.SetBrushColor(kLabelGround);
    for (std::size_t i = 0; i < kRoutingLabelPlaces.size(); ++i) {
        const Place at = kRoutingLabelPlaces[i];
        ChartImage.DrawText(at.x, at.y, QString::fromLatin1(labels->texts[i]));
    }
    return true;
}

bool DrawLinkSetDiagram(canvas::Chart& ChartImage, qint32 image, const DrawFn& draw)
{
    const LinkSet* set = Find(kLinkSets, image);
    if (!set)
        return false;
    ChartImage.ClearChart();
    ChartImage.SetPenColor(ShownColor(draw(kLinkSetPenBound)));
    ChartImage.SetPenWidth(3);
    ChartImage.SetBrushColor(ShownColor(draw(kLinkSetBrushBound)));
    for (const Box& box : kLinkSetBoxes)
        Draw(ChartImage, box);

    ChartImage.SetFontColor(ui::bgr::White);
    ChartImage.SetFontStyleBold(true);
    ChartImage.DrawText3D(38, 60, 1, kPSa);
    ChartImage.DrawText3D(308, 60, 1, kPSb);

    ChartImage.SetFontColor(ui::bgr::Black);
    ChartImage.SetBrushColor(kLabelGround);
    ChartImage.SetPenColor(ui::bgr::Black);
    for (const Link& link : set->links) {
        if (link.red)
            ChartImage.SetPenColor(ui::bgr::Red);
        Draw(ChartImage, link.line);
        ChartImage.DrawText(link.numberAt.x, link.numberAt.y, QString::fromLatin1(link.number));
    }
    return true;
}

bool HasQuestionDiagram(qint32 image)
{
    return Find(kLinkSets, image) || Find(kRoutingLabels, image);
}

QStringList DiagramTexts(qint32 image)
{
    QStringList texts;
    if (const RoutingLabels* labels = Find(kRoutingLabels, image)) {
        for (const char* text : labels->texts)
            texts << QString::fromLatin1(text);
    } else if (const LinkSet* set = Find(kLinkSets, image)) {
        for (const Link& link : set->links)
            texts << QString::fromLatin1(link.number);
    }
    return texts;
}

namespace {

// "SLS=0001" as it is said: the field, then its code.
QString SpokenLabel(const char* label)
{
    return QString::fromLatin1(label).replace(u'=', u' ');
}

QString DescribeRouting(const RoutingLabels& labels)
{
    // The labels stand above the upper left, upper right, lower left and lower right link, then
    // at the foot of ПСа and of ПСb (kRoutingLabelPlaces).
    return QStringLiteral("Схема: пункт ПСа, транзитный пункт ТПС и пункт ПСb. Между ПСа и ТПС "
                          "два звена: у верхнего %1, у нижнего %2. Между ТПС и ПСb два звена: у "
                          "верхнего %3, у нижнего %4. У пункта ПСа %5, у пункта ПСb %6.")
        .arg(SpokenLabel(labels.texts[0]), SpokenLabel(labels.texts[2]),
            SpokenLabel(labels.texts[1]), SpokenLabel(labels.texts[3]),
            SpokenLabel(labels.texts[4]), SpokenLabel(labels.texts[5]));
}

QString DescribeLinkSet(const LinkSet& set)
{
    // Told top to bottom; the pen stays red after the first red link.
    std::vector<std::pair<int, QString>> links;
    bool reddened = false;
    for (const Link& link : set.links) {
        reddened = reddened || link.red;
        links.emplace_back(link.line.y,
            QStringLiteral("звено %1 %2")
                .arg(QString::fromLatin1(link.number),
                    reddened ? QStringLiteral("выделено красным, его вводят в работу")
                             : QStringLiteral("черное")));
    }
    std::sort(links.begin(), links.end());
    QStringList said;
    for (const auto& [y, text] : links)
        said << text;
    if (said.size() == 1)
        return QStringLiteral("Схема: между пунктами ПСа и ПСb одно звено, других звеньев в "
                              "пучке нет: %1.")
            .arg(said.front());
    return QStringLiteral("Схема: пучок из %1 звеньев между пунктами ПСа и ПСb, сверху вниз: %2.")
        .arg(said.size())
        .arg(said.join(QStringLiteral("; ")));
}

} // namespace

QString DescribeDiagram(qint32 image)
{
    if (const RoutingLabels* labels = Find(kRoutingLabels, image))
        return DescribeRouting(*labels);
    if (const LinkSet* set = Find(kLinkSets, image))
        return DescribeLinkSet(*set);
    return {};
}

bool DrawQuestionDiagram(canvas::Chart& ChartImage, qint32 image, const DrawFn& draw)
{
    return DrawLinkSetDiagram(ChartImage, image, draw)
        || DrawRoutingDiagram(ChartImage, image, draw);
}

} // namespace quiz
