"""What the whole-program tests that read the program through the desktop's accessibility
interface (AT-SPI) share: finding the program, its windows and controls, waiting, and pressing
through accessibility actions with the check that every action returns at once."""

import sys
import time

import gi

gi.require_version("Atspi", "2.0")
import pyatspi  # noqa: E402
from gi.repository import Atspi, GLib  # noqa: E402

ACTION_LIMIT_S = 1.0
APP_NAME = "ОКС №7"


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_for(what, probe, timeout=15.0):
    """Polls probe() until it returns something true; fails after timeout seconds."""
    end = time.monotonic() + timeout
    context = GLib.MainContext.default()
    while True:
        # The registry's events reach their listeners from the main context.
        while context.pending():
            context.iteration(False)
        value = probe()
        if value:
            return value
        if time.monotonic() > end:
            raise Failure("timed out waiting for " + what)
        time.sleep(0.05)


def states(acc):
    return acc.getState()


def showing(acc):
    return states(acc).contains(pyatspi.STATE_SHOWING)


def walk(acc):
    yield acc
    try:
        children = [acc.getChildAtIndex(i) for i in range(acc.childCount)]
    except GLib.GError:
        return  # gone while the tree was read
    for child in children:
        if child is not None:
            yield from walk(child)


def find_all(root, role=None, name=None, shown=None):
    found = []
    for acc in walk(root):
        try:
            if role is not None and acc.getRoleName() != role:
                continue
            if name is not None and acc.name != name:
                continue
            if shown is not None and showing(acc) != shown:
                continue
        except GLib.GError:
            # Gone while the tree was read (the variant rows of the question before): it is not
            # there to find.
            continue
        found.append(acc)
    return found


def find(root, role, name, shown=True):
    hits = find_all(root, role, name, shown)
    check(len(hits) == 1, f"{len(hits)} {role} named {name!r} (showing={shown}), not one")
    return hits[0]


class Road:
    def __init__(self):
        self.app = wait_for("the program on the accessibility bus", self.find_app, 30)
        # Every read goes to the program: a cached name or state would hide what changed.
        self.app.setCacheMask(Atspi.Cache.NONE)
        self.slowest = 0.0
        self.actions = 0

    @staticmethod
    def find_app():
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == APP_NAME:
                return app
        return None

    def windows(self, name=None):
        """The program's showing windows (named `name`, when given)."""
        found = []
        for i in range(self.app.childCount):
            try:
                w = self.app.getChildAtIndex(i)
                if (w is not None and w.getRoleName() in ("dialog", "frame", "alert")
                        and showing(w) and (name is None or w.name == name)):
                    found.append(w)
            except GLib.GError:
                continue  # a window closed while it was being looked at (the splash, say)
        return found

    def window(self, name, exclude=(), timeout=15.0):
        def probe():
            for w in self.windows(name):
                if not any(w == e for e in exclude):
                    return w
            return None
        return wait_for(f"the window {name!r}", probe, timeout)

    def gone(self, window, timeout=15.0):
        wait_for("a window to go", lambda: not showing(window), timeout)

    def act(self, acc, action="press"):
        """Runs the named action of acc and checks that the call returns at once."""
        iface = acc.queryAction()
        names = [iface.getName(i) for i in range(iface.nActions)]
        check(action in [n.lower() for n in names],
              f"{acc.getRoleName()} {acc.name!r} has no {action} action (has {names})")
        index = [n.lower() for n in names].index(action)
        started = time.monotonic()
        try:
            iface.doAction(index)
        except GLib.Error as error:
            raise Failure(f"{action} on {acc.name!r} got no reply: {error.message}") from error
        took = time.monotonic() - started
        self.actions += 1
        self.slowest = max(self.slowest, took)
        check(took < ACTION_LIMIT_S, f"{action} on {acc.name!r} took {took:.2f} s")

    def close_window(self, window):
        """Alt+F4 through the registry's own key synthesis, as a screen reader sends keys."""
        mod1, f4 = 1 << 3, 0xFFC1
        pyatspi.Registry.generateKeyboardEvent(mod1, None, Atspi.KeySynthType.LOCKMODIFIERS)
        try:
            pyatspi.Registry.generateKeyboardEvent(f4, None, pyatspi.KEY_SYM)
        finally:
            pyatspi.Registry.generateKeyboardEvent(mod1, None, Atspi.KeySynthType.UNLOCKMODIFIERS)
        self.gone(window)


def text_of(acc):
    t = acc.queryText()
    return t.getText(0, -1)


def set_text(acc, text):
    acc.queryEditableText().setTextContents(text)
    wait_for(f"{acc.name!r} to hold {text!r}", lambda: text_of(acc) == text, 5)


def counter(test, caption):
    labels = [l for l in find_all(test, "label", None, True) if l.name.startswith(caption + " ")]
    check(len(labels) == 1, f"{len(labels)} labels read as {caption!r}")
    return int(labels[0].name.split(" ")[1])




def focused(root):
    """The control of root that has the keyboard focus (the first in the tree: a scroll area's
    viewport says it is focused with it), or None."""
    for acc in walk(root):
        if states(acc).contains(pyatspi.STATE_FOCUSED):
            return acc
    return None


def run(main):
    """Runs a road, printing a failure's reason and exiting with 1 on it."""
    try:
        main()
    except Failure as failure:
        print("FAIL:", failure, file=sys.stderr)
        sys.exit(1)


class Events:
    """The accessibility events of one kind (say "object:state-changed:checked") that reach this
    process while it waits, as (source name, detail1)."""

    def __init__(self, kind):
        self.kind = kind
        self.seen = []
        pyatspi.Registry.registerEventListener(self._heard, kind)

    def _heard(self, event):
        self.seen.append((event.source.name if event.source is not None else None, event.detail1))

    def close(self):
        pyatspi.Registry.deregisterEventListener(self._heard, self.kind)
