#!/usr/bin/python3
"""What Orca says while a teacher works the browser with the keyboard.

Orca runs beside the program on the private accessibility bus; its speech
goes to speech-dispatcher, whose only voice writes each utterance to a file,
a line an utterance. Each step presses real keys and waits until the speech
holds what a screen reader user needs to hear: the page switched to, the tab
under the keyboard with its place among the tabs, the status bar, the About
box's whole text, the find result. Exits non-zero naming every step that
stayed silent, with what was said instead.
"""
import os
import re
import subprocess
import sys

import pyatspi

from atspi_common import (address_text, app, check, do, fail, find_all, states, focused_tab, key, loaded_title,
                          report_and_exit, tabs, use_program, wait_for)

use_program(sys.argv[1] if len(sys.argv) > 1 else "qinghefang-demo")
SPOKEN = os.environ["QHF_SPOKEN"]
PRODUCT = "青禾坊教育社区专用浏览器"
ARTICLE_WORD = "春晓"


def utterances():
    """Everything spoken so far. The voice speaks Chinese punctuation as its
    ASCII likeness ("，" as ","), as the speech server hands it over."""
    try:
        with open(SPOKEN, encoding="utf-8", errors="replace") as f:
            return [line.rstrip("\n") for line in f]
    except FileNotFoundError:
        return []


class Step:
    """Marks what Orca had said before a step, to read what it says after."""

    def __init__(self, name):
        self.name = name
        self.mark = len(utterances())
        print(f"-- {name}", flush=True)

    def said(self):
        return utterances()[self.mark:]

    def expect(self, what, pred, timeout=30):
        if wait_for(what, lambda: any(pred(u) for u in self.said()), timeout, fatal=False):
            return True
        fail(f"{self.name}: Orca never said {what}; it said {self.said()}")
        return False

    def never(self, what, pred):
        bad = [u for u in self.said() if pred(u)]
        check(not bad, f"{self.name}: Orca said {what}: {bad}")

    def show(self):
        for u in self.said():
            print(f"   said: {u}", flush=True)


def type_text(text):
    """Types text the way GTK's own input method takes any character."""
    for ch in text:
        if ord(ch) < 0x80:
            subprocess.run(["xdotool", "type", ch], check=True)
        else:
            subprocess.run(["xdotool", "key", "ctrl+shift+u"], check=True)
            subprocess.run(["xdotool", "type", f"{ord(ch):x}"], check=True)
            key("space")


def x_window(name):
    out = subprocess.run(["xdotool", "search", "--name", name], capture_output=True, text=True).stdout.split()
    return out[0] if out else None


def focus_window(name):
    """Gives the named window the keyboard, as a window manager gives a new window."""
    win = wait_for(f"the window '{name}'", lambda: x_window(name))
    subprocess.run(["xdotool", "windowfocus", "--sync", win], check=True)


def page_title(i):
    return loaded_title(tabs()[i])


def main():
    wait_for("the program on the accessibility bus", app)
    wait_for("the first page loaded", lambda: tabs() and page_title(0))
    wait_for("Orca speaking", utterances)
    focus_window(PRODUCT)
    wait_for("the frame active for Orca", lambda: any(PRODUCT in u for u in utterances()))
    first = page_title(0)

    s = Step("a new page from a section menu")
    leaf = find_all(app(), lambda n: n.getRole() == pyatspi.ROLE_MENU_ITEM and n.name == "新手专区")
    do(leaf[0], "click")
    second = wait_for("the second page's title", lambda: len(tabs()) == 2 and page_title(1))
    # The new tab goes by its address until its title comes, then by its title.
    s.expect("the new page tab", lambda u: u.endswith(" page tab.") and "/thread-htm-fid-32.html" in u)
    s.expect(f"its title '{second}'", lambda u: u.startswith(second))
    s.never("the product's name alone", lambda u: u == PRODUCT)
    s.show()

    s = Step("Ctrl+Tab")
    key("ctrl+Tab")
    s.expect(f"'{first} page tab'", lambda u: u.startswith(first + " page tab"))
    s.show()

    s = Step("Ctrl+Shift+Tab")
    key("ctrl+shift+Tab")
    s.expect(f"'{second} page tab'", lambda u: u.startswith(second + " page tab"))
    s.show()

    s = Step("F6 to the tabs")
    # F6 goes from the page to the address box, then to the tabs.
    for _ in range(3):
        key("F6")
        if wait_for("the keyboard on a tab", focused_tab, 10, fatal=False):
            break
    s.expect(f"'{second} page tab'", lambda u: u.startswith(second + " page tab"))
    s.expect("its place, 2 of 2", lambda u: u.startswith("2 of 2"))
    s.show()

    s = Step("Left among the tabs")
    key("Left")
    s.expect(f"'{first} page tab'", lambda u: u.startswith(first + " page tab"))
    s.expect("its place, 1 of 2", lambda u: u.startswith("1 of 2"))
    s.show()

    s = Step("Orca's status bar command")
    # Orca's modifier (Insert) with the keypad's Enter twice.
    subprocess.run(["xdotool", "keydown", "Insert", "key", "--delay", "100", "KP_Enter", "KP_Enter", "keyup", "Insert"],
                   check=True)
    s.expect("the status bar", lambda u: u.startswith("状态栏 status"))
    s.expect("its text", lambda u: u.startswith("完成"))
    s.never("that there is no status bar", lambda u: "not found" in u.lower())
    s.show()

    s = Step("Enter on the tab, then Ctrl+W")
    key("Return")
    wait_for("the first page shown", lambda: wait_selected(0))
    key("ctrl+w")
    wait_for("one tab left", lambda: len(tabs()) == 1)
    s.expect(f"the page left, '{second}'", lambda u: u.startswith(second))
    s.show()

    s = Step("the About box")
    about = find_all(app(), lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == "关于")
    do(about[0], "click")
    focus_window("^关于$")
    s.expect("an alert", lambda u: u.startswith("alert 关于"))
    s.expect("its whole text", lambda u: "设计开发" in u and "v1.0.0" in u and "版权所有" in u)
    s.expect("its 确定 button", lambda u: u.startswith("确定 push button"))
    check(len([u for u in s.said() if "设计开发" in u]) == 1, f"the About box read once: {s.said()}")
    s.show()
    key("Return")

    s = Step("find in page")
    origin = re.match(r"https?://[^/]+", address_text()).group(0)
    key("ctrl+l")
    type_text(origin + "/article/composition")
    key("Return")
    wait_for("the article", lambda: address_text().endswith("/article/composition") and page_title(0))
    key("ctrl+f")
    # The words go to the find entry once it has the keyboard, and as a
    # screen reader user's input method hands them over, whole: keyed in as
    # Ctrl+Shift+U codes they lose a modifier now and then on a busy machine.
    entries = wait_for("the find entry to have the keyboard",
                       lambda: find_all(app(), lambda n: n.name == "查找" and n.getRole() in (pyatspi.ROLE_TEXT,
                                                                                                pyatspi.ROLE_ENTRY)
                                        and states(n).contains(pyatspi.STATE_FOCUSED)))
    entries[0].queryEditableText().setTextContents(ARTICLE_WORD)
    s.expect("the find result", lambda u: re.fullmatch(r"第 1 处.共 3 处", u))
    s.show()

    everything = utterances()
    for bad in ("grayed", "Loading..."):
        said = [u for u in everything if bad in u]
        check(not said, f"Orca said '{bad}': {said}")


def wait_selected(i):
    return pyatspi.STATE_SELECTED in tabs()[i].getState().getStates()


main()
report_and_exit("Orca")
