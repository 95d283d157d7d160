#!/usr/bin/python3
"""The road of lab 2 walked through the desktop's accessibility interface (AT-SPI) only, as a
screen reader drives the program: every press is an accessibility action, every text is set
through the editable-text interface, the windows are closed with keys the accessibility registry
synthesises. It checks names, roles and states on the way, and that every action returns within a
second (a modal window or a drawing run inside the action's call would hold the reader).

Usage (on a private session bus, under an X server, with the program already started):
    atspi_road.py <pid of the program>
"""

from atspi_lib import Events, Road, check, counter, find, find_all, pyatspi, run, set_text, showing, states, wait_for

LAB_CAPTION = "Процедура вхождения в связь (фазирование)"
THEORY_CAPTION = "Фазирование"


def lab_selection(road):
    hello = road.window("Здравствуйте !", timeout=30)
    buttons = [b.name for b in find_all(hello, "push button", None, True)]
    check(buttons == ["1. Форматы сигнальных единиц", "2. Вхождение в связь", "3. Метод ПЦП",
                      "4. Основной метод защиты от ошибок", "Выход"],
          f"the lab buttons read {buttons}")
    for name in ("Введите фамилию", "Группа"):
        edit = find(hello, "text", name, shown=False)
        check(not states(edit).contains(pyatspi.STATE_SHOWING), f"hidden edit {name!r} is showing")
    check(not find_all(hello, "push button", "OK", True), "the hidden OK button is showing")
    for image in find_all(hello, "image", None, True):
        check(image.name and image.description, f"a picture without a name or description: {image.name!r}")

    road.act(find(hello, "push button", "2. Вхождение в связь"))
    wait_for("the lab's caption", lambda: hello.name == LAB_CAPTION)
    # The registration panel lies over the lab buttons now.
    covered = find_all(hello, "push button", "3. Метод ПЦП")
    check(len(covered) == 1 and not showing(covered[0]), "a covered lab button is showing")
    check(not states(covered[0]).contains(pyatspi.STATE_FOCUSABLE), "a covered lab button is focusable")
    surname = find(hello, "text", "Введите фамилию")
    group = find(hello, "text", "Группа")
    wait_for("the surname edit to take the focus", lambda: states(surname).contains(pyatspi.STATE_FOCUSED))

    # Nothing typed: the warning box, itself answered through its button.
    road.act(find(hello, "push button", "OK"))
    # Named in Russian to a reader, its text in Cyrillic letters where the shown one has Latin.
    warning = road.window("Предупреждение")
    check(find_all(warning, "label", "Введите данные !", True), "the warning's text")
    road.act(find(warning, "push button", "OK"))
    road.gone(warning)

    set_text(surname, "ИВАНОВ")
    set_text(group, "ИС-21")
    road.act(find(hello, "push button", "OK"))
    theory = road.window(THEORY_CAPTION)
    road.gone(hello)
    return theory


def theory_window(road, theory):
    tools = find_all(theory, "tool bar", None, True)
    check(len(tools) == 1, "no tool bar")
    names = [b.name for b in find_all(tools[0], "push button", None, True)
             + find_all(tools[0], "toggle button", None, True)]
    for name in ("Теория", "Тест !", "Оценка", "Про...", "Выход"):
        check(name in names, f"no tool button {name!r} (have {names})")
    for name, keys in (("Тест !", "Ctrl+T"), ("Оценка", "Ctrl+R"), ("Про...", "F1"), ("Выход", "Ctrl+Q")):
        button = find(tools[0], "push button", name)
        check(keys in button.description, f"{name!r} description {button.description!r} lacks {keys}")
        action = button.queryAction()
        bindings = [action.getKeyBinding(i) for i in range(action.nActions)]
        check(any(keys in b for b in bindings), f"{name!r} key bindings {bindings}")
    # Only the chosen lab's page is there; the other three are not even built.
    check(find(theory, "label", "Функции 2-го уровня ОКС №7"), "the page's title")
    for title in ("Функции и коды полей сигнальных единиц", "Метод превентивного циклического повторения",
                  "Основной (базовый) метод защиты от ошибок"):
        check(not find_all(theory, "label", title), f"another lab's page is there: {title!r}")

    chart = find(theory, "push button", "Функциональные блоки 2-го уровня")
    check(states(chart).contains(pyatspi.STATE_FOCUSABLE), "the block diagram surface takes no focus")
    check(chart.description.startswith("Пустая схема"), f"surface at rest reads {chart.description!r}")
    check(states(find(theory, "push button", "Временная диаграмма фазирования")).contains(
        pyatspi.STATE_FOCUSABLE), "the alignment surface takes no focus")
    road.act(chart)
    wait_for("the block diagram's sentence",
             lambda: chart.description.startswith("Показаны функциональные блоки 2-го уровня"))

    # A drawing and, queued behind it, the test: both presses return at once, and the test
    # window opens only once the drawing has ended.
    road.act(find(theory, "push button", "MSU"))
    road.act(find(tools[0], "push button", "Тест !"))
    test = road.window(THEORY_CAPTION, exclude=(theory,), timeout=60)
    check(chart.description.startswith("Показан путь значащей сигнальной единицы MSU"),
          "the test window opened before the MSU path had ended")
    return tools[0], test


def test_window(road, theory, test):
    check(counter(test, "Верно") == 0 and counter(test, "Неверно") == 0, "counters at the start")
    clock = [l for l in find_all(test, "label", None, True) if l.name.startswith("Время ")]
    check(len(clock) == 1 and clock[0].name.startswith("Время 0:"), "the clock reads as one text")
    lone = [l.name for l in find_all(test, "label", None, True) if l.name.isdigit()]
    check(not lone, f"numbers read alone: {lone}")
    choice = typed = 0
    ticks = Events("object:state-changed:checked")
    for answered in range(30):
        nexts = find_all(test, "push button", "Далее", True)
        check(len(nexts) == 1, f"{len(nexts)} Далее buttons showing")
        lists = find_all(test, "list", "Варианты ответа", True)
        if lists:
            rows = [lists[0].getChildAtIndex(i) for i in range(lists[0].childCount)]
            check(1 <= len(rows) <= 7 and all(r.name for r in rows), "a variant row without text")
            check(all(r.getRoleName() == "check box" and showing(r) for r in rows), "variant rows")
            road.act(rows[0], "toggle")
            wait_for("the first variant ticked", lambda: states(rows[0]).contains(pyatspi.STATE_CHECKED), 5)
            # The reader is told, by the row itself.
            wait_for("the tick told", lambda: (rows[0].name, 1) in ticks.seen, 5)
            choice += 1
        else:
            answer = find(test, "text", "Ответ")
            set_text(answer, "X")
            typed += 1
        road.act(nexts[0])
        if answered < 29:
            wait_for("the answer counted",
                     lambda: counter(test, "Верно") + counter(test, "Неверно") == answered + 1, 30)
    ticks.close()
    check(choice and typed, f"{choice} choice and {typed} typed questions: both kinds expected")
    box = road.window("Подтверждение")
    texts = [l.name for l in find_all(box, "label", None, True)]
    grade = [t for t in texts if t.startswith("Все вопросы заданы. Оценка : ")]
    check(len(grade) == 1, f"the grade box reads {texts}")
    road.act(find(box, "push button", "OK"))
    road.gone(test)
    wait_for("the theory window back", lambda: showing(theory))
    return grade[0][-1]


# The about window's title, its three lines read as one sentence.
ABOUT_TITLE = "Цикл лабораторных работ для изучения системы сигнализации ОКС №7"


def result_and_about(road, theory, tools, grade):
    road.act(find(tools, "push button", "Оценка"))
    result = road.window(THEORY_CAPTION, exclude=(theory,))
    texts = [l.name for l in find_all(result, "label", None, True)]
    # Each value is read with its caption.
    for expected in ("Студент ИВАНОВ группы ИС-21", "Всего вопросов : 30", f"Оценка : {grade}"):
        check(expected in texts, f"the result window lacks {expected!r}: {texts}")
    road.close_window(result)

    road.act(find(tools, "push button", "Про..."))
    about = road.window("О программе")
    texts = [l.name for l in find_all(about, "label", None, True)]
    check(ABOUT_TITLE in texts, f"the about window reads {texts}")
    check(all(i.name and i.description for i in find_all(about, "image", None, True)),
          "a picture without a name or description")
    road.close_window(about)

    road.act(find(tools, "push button", "Выход"))


def main():
    road = Road()
    theory = lab_selection(road)
    tools, test = theory_window(road, theory)
    grade = test_window(road, theory, test)
    result_and_about(road, theory, tools, grade)
    print(f"atspi road: {road.actions} actions, the slowest returned in {road.slowest * 1000:.0f} ms")


if __name__ == "__main__":
    run(main)
