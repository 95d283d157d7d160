#!/usr/bin/python3
"""A blind student's road through one lab with Orca and the keyboard alone: every input is a real
key event sent by xdotool, and every check is on what Orca says, read from its debug log (the
"SPEECH OUTPUT" lines). At the end the road prints a table of what Orca said at each step.

It matches no role word of one language: it goes by the names the program gives, and by the
state words Orca itself says in the run's locale.

Usage (with Orca and the program started on the same private bus and display):
    orca_road.py <Orca's debug log> <lab: 1 to 4>
"""

import re
import subprocess
import sys
import time

LABS = {
    # lab: button, registration panel, theory caption, page button, what its drawing showed
    1: ("1. Форматы сигнальных единиц", "Лабораторная работа № 1. Форматы сигнальных единиц",
        "Форматы сигнальных единиц", None, None),
    2: ("2. Вхождение в связь", "Лабораторная работа № 2. Процедура вхождения в связь (фазирование)",
        "Фазирование", "MSU", "Показан путь значащей сигнальной единицы MSU"),
    3: ("3. Метод ПЦП", "Лабораторная работа № 3. Метод превентивного циклического повторения",
        "Метод превентивного циклического повторения", "Метод ПЦП", "Показан метод ПЦП"),
    4: ("4. Основной метод защиты от ошибок",
        "Лабораторная работа № 4. Основной (базовый) метод защиты от ошибок",
        "Основной (базовый) метод защиты от ошибок", "Базовый метод", "Показан основной метод"),
}

# The state words of a check box as Orca says them in this locale.
from orca import keynames, object_properties  # noqa: E402

CHECKED = object_properties.STATE_CHECKED
NOT_CHECKED = object_properties.STATE_NOT_CHECKED


def ticked(text):
    """Whether an utterance says a variant is ticked now."""
    return CHECKED in text.replace(NOT_CHECKED, "")

# One utterance: its text may run over several lines; the voice settings in braces (a list of
# them for a word echoed) end it.
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)'\s?\[?\{[^\n]*\}\]?$", re.DOTALL | re.MULTILINE)


class Failure(Exception):
    pass


class Orca:
    """What Orca has said, from its debug log; a mark separates what came before a step."""

    def __init__(self, log):
        self.log = log
        self.lines = []
        self.offset = 0
        self.pending = ""
        self.mark = 0
        self.steps = []
        self.button_role = ""
        self.derived = []

    def read(self):
        with open(self.log, "rb") as f:
            f.seek(self.offset)
            data = f.read()
        self.offset += len(data)
        self.pending += data.decode("utf-8", errors="replace")
        # What follows the last complete utterance may still be being written.
        done = 0
        for m in SPOKEN.finditer(self.pending):
            self.lines.append(" ".join(m.group(1).split()))
            done = m.end()
        rest = self.pending[done:]
        start = rest.find("SPEECH OUTPUT")
        self.pending = rest[start:] if start >= 0 else ""

    def since_mark(self):
        self.read()
        return self.lines[self.mark:]

    def step(self, name):
        """Starts a step: what is said from now on belongs to it."""
        self.read()
        self.mark = len(self.lines)
        self.steps.append((name, self.mark))

    def wait(self, what, predicate, timeout=20):
        """Waits until something said since the mark satisfies predicate; returns its index."""
        end = time.monotonic() + timeout
        while True:
            said = self.since_mark()
            for i, text in enumerate(said):
                if predicate(text):
                    return self.mark + i
            if time.monotonic() > end:
                raise Failure(f"Orca never said {what}; it said: {said}")
            time.sleep(0.1)

    def quiet(self, still=0.8, timeout=10):
        """Waits until Orca has said nothing new for `still` seconds."""
        end = time.monotonic() + timeout
        self.read()
        count, since = len(self.lines), time.monotonic()
        while time.monotonic() < end:
            time.sleep(0.1)
            self.read()
            if len(self.lines) != count:
                count, since = len(self.lines), time.monotonic()
            elif time.monotonic() - since >= still:
                return

    def wait_after(self, what, start, predicate, timeout=20):
        """Waits until something said from utterance `start` on satisfies predicate; returns its
        index."""
        end = time.monotonic() + timeout
        while True:
            self.read()
            for i in range(start, len(self.lines)):
                if predicate(self.lines[i]):
                    return i
            if time.monotonic() > end:
                raise Failure(f"Orca never said {what}; it said: {self.lines[start:]}")
            time.sleep(0.1)

    def wait_text(self, fragment, timeout=20):
        return self.wait(repr(fragment), lambda t: fragment in t, timeout)

    def table(self):
        self.read()
        rows = []
        for i, (name, start) in enumerate(self.steps):
            stop = self.steps[i + 1][1] if i + 1 < len(self.steps) else len(self.lines)
            said = " / ".join(t for t in self.lines[start:stop] if t)
            rows.append(f"| {name} | {said.replace('|', '/')} |")
        return "\n".join(["| step | what Orca said |", "|---|---|"] + rows)


def key(*keys):
    subprocess.run(["xdotool", "key", "--delay", "80", *keys], check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "80", text], check=True)


def tab_to(orca, name, role=None, presses=40):
    """Tab until Orca names the control that takes the focus `name` (with the role word `role`,
    when given, and nothing else); returns what it said."""
    def said(t):
        return t == name + role if role is not None else t.startswith(name)
    # The focus may already be there (a window's first control): Orca has said so once it is
    # quiet.
    orca.quiet()
    if orca.lines and said(orca.lines[-1]):
        return orca.lines[-1]
    for _ in range(presses):
        orca.read()
        start = len(orca.lines)
        key("Tab")
        end = time.monotonic() + 3
        while time.monotonic() < end:
            orca.read()
            for t in orca.lines[start:]:
                if said(t):
                    return t
            time.sleep(0.1)
    raise Failure(f"Tab never brought Orca to say {name!r}")


def register(orca, lab):
    button, panel, theory = LABS[lab][:3]
    orca.step("the lab selection window opens")
    orca.wait_text("Здравствуйте !", 40)
    orca.step(f"Tab to the button of lab {lab}")
    # What follows a button's name is its role word in this locale: the page button is told
    # by it from the text blocks that begin with the same words.
    orca.button_role = tab_to(orca, button)[len(button):]
    orca.step("Space on it: the registration panel")
    key("space")
    caption = orca.wait_text(panel)
    field = orca.wait(repr("Введите фамилию"), lambda t: t.startswith("Введите фамилию"))
    if field < caption:
        raise Failure(f"the panel's caption, then the surname field, expected: {orca.since_mark()}")
    orca.step("the surname typed, Tab to the group")
    type_text("ivanov")
    key("Tab")
    orca.wait(repr("Группа"), lambda t: t.startswith("Группа"))
    orca.step("the group typed, Return: the theory window")
    type_text("is-21")
    key("Return")
    orca.wait_text(theory)


def drawing(orca, lab):
    *_, button, shown = LABS[lab]
    if button is None:
        return
    orca.step(f"Tab to the page button {button}")
    tab_to(orca, button, orca.button_role)
    orca.step("Space starts its drawing; keys pressed during it: x, Tab, Right")
    key("space")
    time.sleep(0.5)
    echoes = []
    # Each key is echoed while the drawing runs (the program holds the key itself until its end):
    # a letter by itself, Tab and an arrow by their names in this locale (the harness has Orca
    # echo navigation keys too). Right, handed to the window after the drawing, at most moves
    # the focus: the road goes on by a shortcut.
    for pressed, echoed in (("x", "x"), ("Tab", keynames.getKeyName("Tab")),
                            ("Right", keynames.getKeyName("Right"))):
        orca.read()
        start = len(orca.lines)
        key(pressed)
        echoes.append(orca.wait_after(f"the echo of {pressed}", start, lambda t: t == echoed, 5))
    told = orca.wait_text(shown, 90)
    if max(echoes) > told:
        raise Failure("a key was echoed only after the drawing had ended")


# What a drawing showed, as the program says it after the question (a unit: station, kind,
# field, number, bit, what befell it).
UNIT = re.compile(r"(ПСа|ПСb) передает (\S+?)(?:: (ППН|ОПН) (\d+), (?:ПБИ|ОБИ) (\d))?"
                  r"(, которая искажается на линии|, номер скрыт)?(?=[;.])")
ROW = re.compile(r"ППН (\d+), ПБИ (\d)")
LINK = re.compile(r"звено (\d+) (черное|выделено красным)")
LINK_STATE = re.compile(r"[Зз]вен(?:о|ья) ([\d и]+?) (исправн\w*(?:, но перегружен\w*| и не "
                        r"перегружен\w*)?|перегружен\w*)")


class Exchange:
    """An animation's sentence read back: the units in the order of time, the buffer at the end."""

    def __init__(self, sentence):
        told, _, buffer = sentence.partition("В конце")
        self.units = [dict(station=m[1], kind=m[2], number=m[4], bit=m[5],
                           corrupted=bool(m[6] and "искаж" in m[6]))
                      for m in UNIT.finditer(told)]
        self.buffer = [int(m[1]) for m in ROW.finditer(buffer)]
        self.corrupted = any(u["corrupted"] for u in self.units)

    def known(self, station):
        return [u for u in self.units if u["station"] == station and u["number"] is not None]

    def erased(self):
        """The buffer's units a positive acknowledgement erases: those after the one acknowledged
        before it, up to its own number."""
        acks = [int(u["number"]) for u in self.known("ПСb")]
        last, before = acks[-1], (acks[-2] if len(acks) > 1 else -1)
        return " ".join(str(n) for n in sorted(set(self.buffer)) if before < n <= last)

    def acknowledgement(self, question):
        """ОПН and ОБИ of ПСb's next unit: a negative one (the last acknowledged number, the bit
        inverted) after a corrupted unit or where the question says so; else the unit received."""
        if self.corrupted or "отрицательное подтверждение" in question:
            last = self.known("ПСb")[-1]
            return f"{last['number']} {1 - int(last['bit'])}"
        last = self.known("ПСа")[-1]
        return f"{last['number']} {last['bit']}"

    def next_sent(self, question):
        """ППН and ПБИ of ПСа's next unit: a fill-in unit repeats the last one; a message unit
        follows the last acknowledgement (its bit says whether to repeat) or the last sent."""
        if "ЗПСЕ" in question:
            last = self.known("ПСа")[-1]
            return f"{last['number']} {last['bit']}"
        acks = self.known("ПСb")
        last = acks[-1] if acks else self.known("ПСа")[-1]
        return f"{int(last['number']) + 1} {last['bit']}"

    def negative_acknowledgement(self):
        fib = {u["bit"] for u in self.known("ПСа")}
        return "ДА" if any(u["bit"] not in fib for u in self.known("ПСb")) else "НЕТ"


def proving_period(question, sentence):
    """The initiator's proving period: the normal one (8,2 s) while another link of the set works
    without overload, the emergency one (0,5 s) otherwise."""
    aligned = re.search(r"фазирование звена (\d+)", question)
    others = [n for n, state in LINK.findall(sentence)
              if state == "черное" and not (aligned and n == aligned[1])]
    overloaded = set()
    for numbers, state in LINK_STATE.findall(question):
        if "перегружен" in state and "не перегружен" not in state:
            overloaded.update(numbers.replace("и", " ").split())
    return "8,2" if any(n not in overloaded for n in others) else "0,5"


def routing_label(sentence, toward_b):
    """OPC, DPC and the SLS of a link: one between ПСа and ТПС for a message from ПСа, one
    between ТПС and ПСb for the load shared there."""
    codes = dict(re.findall(r"(OPC|DPC) (\d{4})", sentence))
    part = sentence.split("Между ТПС и ПСb")[1 if toward_b else 0]
    sls = re.search(r"SLS (\d{4})", part.split("Между ПСа и ТПС")[-1])[1]
    return f"{codes['OPC']} {codes['DPC']} {sls}"


# How each question with a drawing is answered from what was said: (words of the question, rule).
ANSWERS = [
    ("разделения нагрузки в пучке звеньев ТПС-ПСb", lambda q, s: routing_label(s, True)),
    ("этикетку маршрутизации", lambda q, s: routing_label(s, False)),
    ("период проверки", proving_period),
    ("брабатыва", lambda q, s: "НЕТ" if Exchange(s).corrupted or "стирания" in q else "ДА"),
    ("стира", lambda q, s: Exchange(s).erased()),
    ("прерываться цикл повторной передачи", lambda q, s: "ДА"),
    ("Присутствует ли отрицательное подтверждение", lambda q, s: Exchange(s).negative_acknowledgement()),
    ("значение ПБИ", lambda q, s: Exchange(s).known("ПСb")[-1]["bit"]),
    ("ОПН и ОБИ", lambda q, s: Exchange(s).acknowledgement(q)),
    ("ППН и ПБИ", lambda q, s: Exchange(s).next_sent(q)),
]


def derived_answer(said):
    """The answer to a question with a drawing, from what Orca said of it; None for a question
    whose drawing was not told."""
    for text in said:
        for mark in ("Показано:", "Схема:"):
            if mark in text:
                question, _, sentence = text.partition(mark)
                sentence = mark + sentence
                for words, rule in ANSWERS:
                    if words in question:
                        return rule(question, sentence)
                raise Failure(f"no rule answers {question!r}")
    return None


def answer_field(text):
    """Whether an utterance is the answer field taking the focus, or a question's announcement
    naming the field that keeps it."""
    return text.startswith("Ответ") or "Ответ, поле ввода" in text


def test(orca, lab):
    theory = LABS[lab][2]
    orca.step("Ctrl+T: the test window and its first question")
    key("ctrl+t")
    orca.wait_text(theory)
    choice = typed = 0
    orca.derived = []
    for number in range(1, 31):
        # Each question is told, then where the answer goes.
        where = orca.wait("the answer field or a variant",
                          lambda t: answer_field(t) or NOT_CHECKED in t, 60)
        last_typed = answer_field(orca.lines[where])
        said = orca.lines[orca.mark:where + 1]
        # Each step starts before the key that leads to it: Orca may answer at once.
        next_step = f"question {number + 1}" if number < 30 else "the 30th answer: the grade box"
        if not last_typed:
            if ticked(orca.lines[where]):
                raise Failure(f"the first variant arrives ticked: {orca.lines[where]}")
            if choice == 0:
                orca.steps[-1] = (f"question {number} (a choice) arrives", orca.steps[-1][1])
                orca.step("Space ticks the first variant")
            key("space")
            orca.wait(repr(CHECKED), ticked)
            # The tick taken back: a choice is answered wrong, so that the right answers are
            # those derived from what was said.
            orca.read()
            untick = len(orca.lines)
            key("space")
            orca.wait_after(repr(NOT_CHECKED), untick, lambda t: NOT_CHECKED in t)
            if choice == 0 and number < 30:
                next_step = f"Return answers; question {number + 1}"
            choice += 1
        else:
            answer = derived_answer(said)
            if answer is None:
                type_text("x")
            else:
                orca.derived.append((said, answer))
                orca.steps[-1] = (f"{orca.steps[-1][0]} (answered {answer!r} from what was said)",
                                  orca.steps[-1][1])
                type_text(answer.lower())
            typed += 1
        orca.step(next_step)
        key("Return")
    grade = orca.wait("the grade", lambda t: "Все вопросы заданы. Оценка : " in t, 60)
    if not re.search(r"Оценка : [2-5]", orca.lines[grade]):
        raise Failure(f"no grade in {orca.lines[grade]!r}")
    orca.step("Return closes the box: the theory window is back")
    key("Return")
    orca.wait_text(theory)


def windows(orca, lab):
    orca.step("Ctrl+R: the result window")
    key("ctrl+r")
    for value in ("IVANOV", "IS-21", "Всего вопросов : 30", "Верных ответов :", "За время", "Оценка :"):
        orca.wait_text(value)
    right = re.search(r"Верных ответов : (\d+)", orca.lines[orca.wait_text("Верных ответов :")])
    # Every other answer was wrong: the right ones are those derived from what Orca said.
    if right is None or int(right[1]) != len(orca.derived):
        raise Failure(f"{len(orca.derived)} answers derived from what was said, "
                      f"{right[1] if right else 'no'} right: {orca.derived}")
    orca.wait("a grade", lambda t: re.search(r"Оценка : [2-5]", t) is not None)
    orca.step("Alt+F4 closes it")
    key("alt+F4")
    orca.wait_text(LABS[lab][2])
    orca.step("F1: the about window")
    key("F1")
    for text in ("О программе", "ОКС №7", "Дипломный проект, 2002 г."):
        orca.wait_text(text)
    orca.step("Alt+F4 closes it; Ctrl+Q ends the lab")
    key("alt+F4")
    orca.wait_text(LABS[lab][2])
    key("ctrl+q")


def main():
    log, lab = sys.argv[1], int(sys.argv[2])
    orca = Orca(log)
    try:
        register(orca, lab)
        drawing(orca, lab)
        test(orca, lab)
        windows(orca, lab)
    except Failure as failure:
        print(orca.table())
        print(f"FAIL: {failure}", file=sys.stderr)
        sys.exit(1)
    print(orca.table())
    print(f"orca road of lab {lab}: passed")


if __name__ == "__main__":
    main()
