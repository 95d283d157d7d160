#pragma once

#include <QString>
#include <array>

// The ready situations of the bench, one a row: each a scenario file among the resources, shown
// under its lab.
namespace stand {

struct Situation
{
    const char* file; // ":/stand/lab2-normal-alignment.scn"
    int lab; // the lab whose page it shows at work
    const char16_t* title;
};

inline constexpr std::array<Situation, 9> kSituations { {
    { ":/stand/lab1-formats.scn", 1, u"Форматы СЕ и вставка нулей на линии" },
    { ":/stand/lab2-normal-alignment.scn", 2, u"Нормальное фазирование" },
    { ":/stand/lab2-emergency-alignment.scn", 2, u"Аварийное фазирование" },
    { ":/stand/lab2-proving-aborted.scn", 2, u"Проверка прервана ошибками" },
    { ":/stand/lab4-basic-retransmission.scn", 4, u"Основной метод: повторная передача" },
    { ":/stand/lab3-pcr-satellite.scn", 3,
        u"ПЦП: спутниковая задержка и принудительное повторение" },
    { ":/stand/lab4-suerm-failure.scn", 4, u"Отказ звена по счётчику ошибок SUERM" },
    { ":/stand/lab2-processor-outage.scn", 2, u"Отказ процессора" },
    { ":/stand/lab4-congestion.scn", 4, u"Перегрузка приёмника" },
} };

// "Работа 2. Нормальное фазирование"
QString SituationCaption(const Situation& situation);
// The scenario's text, from the resources.
QString SituationText(const Situation& situation);

} // namespace stand
