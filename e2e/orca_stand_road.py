#!/usr/bin/python3
"""A blind student's road through the link bench with Orca and the keyboard alone: a ready
situation chosen and run, its ladder read row by row as sentences, the discarded unit found and
its octets read. Every input is a real key event sent by xdotool, every check is on what Orca
says, read from its debug log. At the end the road prints a table of what Orca said at each step.

Usage (with Orca and `oks7 --stand` started on the same private bus and display):
    orca_stand_road.py <Orca's debug log> <anything>
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orca_road import Failure, Orca, key, tab_to  # noqa: E402

SITUATION = "Работа 4. Основной метод: повторная передача"


def down_until(orca, fragment, presses, what):
    """Down, row by row, until Orca reads a row that says `fragment`."""
    orca.read()
    start = len(orca.lines)
    for _ in range(presses):
        heard = len(orca.lines)
        key("Down")
        # Each row is told before the next Down, however slowly the machine goes.
        end = time.monotonic() + 10
        while len(orca.lines) == heard and time.monotonic() < end:
            time.sleep(0.1)
            orca.read()
        orca.quiet(0.3, 3)
        if any(fragment in t for t in orca.lines[start:]):
            return
    raise Failure(f"Down never brought Orca to {what}")


def road(orca):
    orca.step("the bench opens on its ready situations")
    orca.wait_text("Стенд звена сигнализации", 40)
    orca.wait_text("Готовая ситуация")
    orca.step("Home, Down twice, Tab and Space: emergency alignment loaded")
    key("Home", "Down", "Down", "Tab")
    orca.wait_text("Загрузить и начать заново")
    key("space")
    orca.quiet()
    orca.step("Tab to the speed, Down twice: real time")
    tab_to(orca, "Скорость:")
    key("Down", "Down", "shift+Tab", "Tab")
    orca.wait_text("реальное время")
    orca.step("Tab to the ladder, still empty, and F5: the news are told as they come")
    tab_to(orca, "Лестница сигнальных единиц")
    key("F5")
    # The newest news of each beat of the clock is told (a tenth of a second at real time), unless
    # Orca tells a timer's bar at that moment: which ones are heard depends on the beats.
    orca.wait_text("→ уровень 3: ", 30)
    orca.step("Tab round to the situations")
    tab_to(orca, "Готовая ситуация", presses=80)
    # Qt's combo box tells no reader of a new current item: the road goes on and back to hear it.
    orca.step("Down four times, Tab and Shift+Tab: the basic method's retransmission")
    key("Home", "Down", "Down", "Down", "Down", "Tab")
    orca.wait_text("Загрузить и начать заново")
    key("shift+Tab")
    orca.wait_text(SITUATION)
    orca.step("Tab and Space: loaded and started anew")
    key("Tab")
    orca.wait_text("Загрузить и начать заново")
    key("space")
    orca.quiet()
    orca.step("Tab to the speed, End: as fast as it goes")
    tab_to(orca, "Скорость:")
    key("End", "shift+Tab", "Tab")
    orca.wait_text("как можно быстрее")
    orca.step("Shift+Tab twice and Space: the time runs to the situation's end")
    key("shift+Tab", "shift+Tab")
    orca.wait_text("Пуск времени")
    key("space")
    time.sleep(3)
    orca.step("Tab to the ladder")
    tab_to(orca, "Лестница сигнальных единиц")
    # The first row is current as the list takes the focus.
    orca.step("Down: the second row, a sentence")
    key("Down")
    orca.wait_text("0 с: ПСа, ")
    orca.step("Down through the alignment to the first MSU sent")
    down_until(orca, "ПСа → ПСb, ЗНСЕ, ППН 0", 80, "the first MSU")
    orca.step("Down to the unit the line corrupted")
    down_until(orca, "искажена, ПСb её отбросил", 20, "the discarded unit")
    orca.step("Down: B's negative acknowledgement, its BIB inverted")
    key("Down")
    orca.wait_text("ПСb → ПСа, ЗПСЕ, ППН 127, ПБИ 1, ОПН 0, ОБИ 0")
    orca.step("Alt+F4 closes the bench")
    key("alt+F4")


def main():
    orca = Orca(sys.argv[1])
    try:
        road(orca)
    except Failure as failure:
        print(orca.table())
        print(f"FAIL: {failure}", file=sys.stderr)
        sys.exit(1)
    print(orca.table())
    print("orca road of the link bench: passed")


if __name__ == "__main__":
    main()
