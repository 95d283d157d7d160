#!/usr/bin/python3
"""A student's road through one lab with the keyboard alone: every input is a real key event sent
by xdotool to the X server (no pointer, no accessibility action). What the program shows is read
through the accessibility interface: which control has the focus, names, states, descriptions.

Usage (on a private session bus with the accessibility registry, under an X server with a window
manager, with the program already started):
    keys_road.py <lab: 2 or 3>
"""

import os
import subprocess
import sys
import time

from atspi_lib import Road, check, counter, find, find_all, focused, pyatspi, run, showing, states, wait_for

LABS = {
    # lab: button, lab caption, theory caption, surface, its button, the sentences they end with
    2: ("2. Вхождение в связь", "Процедура вхождения в связь (фазирование)", "Фазирование",
        "Функциональные блоки 2-го уровня", "MSU", "Показаны функциональные блоки",
        "Показан путь значащей сигнальной единицы MSU"),
    3: ("3. Метод ПЦП", "Метод превентивного циклического повторения",
        "Метод превентивного циклического повторения", "Схема метода ПЦП", "Метод ПЦП",
        "Показаны два пункта", "Показан метод ПЦП"),
}


SHOTS = os.environ.get("OKS7_SHOTS")
shots = 0


def shot(name):
    """A screenshot of the screen, kept where OKS7_SHOTS says (the focus frames, looked at)."""
    global shots
    if not SHOTS:
        return
    os.makedirs(SHOTS, exist_ok=True)
    shots += 1
    time.sleep(0.3)
    subprocess.run(["import", "-window", "root", os.path.join(SHOTS, f"{shots:02d}-{name}.png")], check=False)


def key(*keys):
    subprocess.run(["xdotool", "key", "--delay", "60", *keys], check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "60", text], check=True)


def focus_on(window, name, back=False, presses=60):
    """Tab (Shift+Tab when back) until the control named `name` has the focus."""
    for _ in range(presses):
        now = focused(window)
        if now is not None and now.name == name:
            return now
        key("shift+Tab" if back else "Tab")
        time.sleep(0.1)
    raise_failure(f"Tab never reaches {name!r} in {window.name!r}")


def raise_failure(message):
    check(False, message)


def settled_focus(window, name, timeout=10):
    return wait_for(f"the focus on {name!r}",
                    lambda: (lambda f: f if f is not None and f.name == name else None)(focused(window)),
                    timeout)


def scroll_value(window):
    bars = [b for b in find_all(window, "scroll bar", None, True)
            if b.queryValue().maximumValue > 0]
    check(bars, "the page has no scroll bar")
    return bars[0].queryValue()


def register(road, lab):
    button, caption, theory_caption = LABS[lab][:3]
    hello = road.window("Здравствуйте !", timeout=30)
    focus_on(hello, button)
    shot("lab-button-focused")
    key("space")
    wait_for("the lab's caption", lambda: hello.name == caption)
    settled_focus(hello, "Введите фамилию")
    type_text("ivanov")
    key("Tab")
    settled_focus(hello, "Группа")
    type_text("is-21")
    key("Return")
    theory = road.window(theory_caption)
    road.gone(hello)
    return theory


def page_keys(theory):
    """The page scrolls by the keys wherever the focus is; back at the top afterwards."""
    value = scroll_value(theory)
    check(value.currentValue == 0, "the page does not open at its top")
    for keys, expect in (("Next", lambda v: v.currentValue > 0),
                         ("End", lambda v: v.currentValue == v.maximumValue),
                         ("Prior", lambda v: 0 < v.currentValue < v.maximumValue),
                         ("ctrl+Home", lambda v: v.currentValue == 0),
                         ("Down", lambda v: v.currentValue > 0),
                         ("Home", lambda v: v.currentValue == 0)):
        key(keys)
        wait_for(f"{keys} to scroll the page", lambda: expect(scroll_value(theory)), 5)


def drawing_then_test(road, lab, theory):
    *_, surface_name, button_name, surface_done, button_done = LABS[lab]
    surface = focus_on(theory, surface_name)
    shot("surface-focused")
    key("Return")
    wait_for("the surface's drawing", lambda: surface.description.startswith(surface_done), 30)
    focus_on(theory, button_name)
    shot("page-button-focused")
    # A drawing, and the test asked for during it: the test waits for the drawing's end.
    key("space")
    key("ctrl+t")
    test = road.window(theory.name, exclude=(theory,), timeout=90)
    check(surface.description.startswith(button_done), "the test opened before the drawing ended")
    return test


def answer_all(road, test):
    choice = typed = 0
    for answered in range(30):
        wait_for("a question", lambda: find_all(test, "push button", "Далее", True), 60)
        lists = find_all(test, "list", "Варианты ответа", True)
        if lists:
            # The list has the focus at once, on its first variant (never "Далее", where Space
            # would answer); Space ticks it, Enter answers.
            settled_focus(test, "Варианты ответа")
            rows = lists[0]
            wait_for("the first variant focused", lambda: states(rows.getChildAtIndex(0)).contains(
                pyatspi.STATE_FOCUSED), 5)
            key("space")
            if choice == 0:
                shot("variant-ticked")
            wait_for("a variant ticked", lambda: any(
                states(rows.getChildAtIndex(i)).contains(pyatspi.STATE_CHECKED)
                for i in range(rows.childCount)), 5)
            key("Return")
            choice += 1
        else:
            # The answer edit has the focus at once; keys typed during an animation wait for its
            # end.
            settled_focus(test, "Ответ")
            type_text("x")
            key("Return")
            typed += 1
        if answered < 29:
            wait_for("the answer counted",
                     lambda: counter(test, "Верно") + counter(test, "Неверно") == answered + 1, 60)
    check(choice and typed, f"{choice} choice and {typed} typed questions: both kinds expected")
    box = road.window("Подтверждение", timeout=60)
    key("Return")
    road.gone(box)
    road.gone(test)


def open_and_close(road, theory, caption, *keys):
    """The keys open a window over the theory window; Alt+F4 closes it. Returns its texts."""
    key(*keys)
    window = road.window(caption, exclude=(theory,))
    texts = [l.name for l in find_all(window, "label", None, True)]
    key("alt+F4")
    road.gone(window)
    return texts


def tool_bar(road, theory):
    """Shift+Tab from the page reaches the tool bar, the arrows move along it, Enter and Space
    press; the shortcuts open the same windows; Ctrl+Q leaves."""
    wait_for("the theory window back", lambda: showing(theory), 15)
    focus_on(theory, "Теория", back=True)
    key("Right", "Right")
    settled_focus(theory, "Оценка")
    shot("tool-button-focused")
    open_and_close(road, theory, theory.name, "Return")
    key("Right")
    settled_focus(theory, "Про...")
    open_and_close(road, theory, "О программе", "space")
    result = open_and_close(road, theory, theory.name, "ctrl+r")
    # Each value is read with its caption.
    for expected in ("Студент IVANOV группы IS-21", "Всего вопросов : 30"):
        check(expected in result, f"the result window lacks {expected!r}: {result}")
    about = open_and_close(road, theory, "О программе", "F1")
    check("Цикл лабораторных работ для изучения системы сигнализации ОКС №7" in about,
          f"the about window reads {about}")
    key("ctrl+q")


def main():
    lab = int(sys.argv[1])
    road = Road()
    theory = register(road, lab)
    page_keys(theory)
    test = drawing_then_test(road, lab, theory)
    answer_all(road, test)
    tool_bar(road, theory)
    print(f"keys road of lab {lab}: passed")


if __name__ == "__main__":
    run(main)
