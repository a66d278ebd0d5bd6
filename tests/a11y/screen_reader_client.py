#!/usr/bin/python3
"""A screen reader's view of the running browser, over AT-SPI.

Finds the program on the accessibility bus, reads the tab strip's page tabs
and buttons with their names and states, reads the frame's address box and
button bar, opens a second page through a section menu item, activates a tab
through its action and closes one through its close action, and checks that
each change is announced. Exits non-zero with a reason on the first fault.
"""
import sys

import pyatspi

from atspi_common import (action_index, address_text, app, check, do, find_all, focused_tab, items, key, loaded_title,
                          pump, report_and_exit, states, tab_list, tabs, use_program, wait_for)

use_program(sys.argv[1] if len(sys.argv) > 1 else "qinghefang-demo")
TOOL_BUTTONS = ["后退", "前进", "停止", "刷新", "主页", "搜索", "购物", "关于"]
STRIP_BUTTONS = ["向左滚动", "向右滚动", "关闭网页"]


events = []


def heard(event):
    events.append((event.type, event.source.name if event.source else "", event.detail1))


def main():
    wait_for("the program on the accessibility bus", app)
    pyatspi.Registry.registerEventListener(
        heard,
        "object:children-changed",
        "object:selection-changed",
        "object:state-changed:selected",
        "object:state-changed:focused",
    )
    wait_for("the tab strip's page-tab list with one tab", lambda: tab_list() and len(tabs()) == 1)
    # The first page loaded: its tab has the page's title, not the loading text.
    first_name = wait_for("the first page's title on its tab", lambda: loaded_title(tabs()[0]))
    first_address = wait_for("the address of the first page", lambda: address_text())

    # The frame's own widgets: the address box and every button of the button bar.
    for caption in TOOL_BUTTONS:
        found = find_all(app(), lambda n, c=caption: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == c)
        if check(found, f"button bar button '{caption}' is a named push button"):
            check(states(found[0]).contains(pyatspi.STATE_FOCUSABLE), f"'{caption}' can take the keyboard focus")

    # A second page, opened as a user of the menus would.
    leaf = find_all(app(), lambda n: n.getRole() == pyatspi.ROLE_MENU_ITEM and n.name == "新手专区")
    if not check(leaf, "the section menu item 新手专区"):
        return
    del events[:]
    do(leaf[0], "click")
    wait_for("a second tab with its page's title", lambda: len(tabs()) == 2 and loaded_title(tabs()[1]))
    pump(0.5)
    check(any(t == "object:children-changed:add" for t, _, _ in events), "the new tab was announced")

    all_items = items()
    check(len(all_items) == 2, f"the list holds the two tabs alone, got {len(all_items)}")
    t1, t2 = tabs()
    check(t1.name == first_name, "the first tab keeps its name")
    check(states(t2).contains(pyatspi.STATE_SELECTED), "the new page's tab is selected")
    check(not states(t1).contains(pyatspi.STATE_SELECTED), "the first tab is not selected")
    for t in (t1, t2):
        check(states(t).contains(pyatspi.STATE_SHOWING), f"tab '{t.name}' is showing")
        check(action_index(t, "click") >= 0 and action_index(t, "close") >= 0, f"tab '{t.name}' activates and closes")
    bar = find_all(app(), lambda n: n.getRole() == pyatspi.ROLE_TOOL_BAR and n.name == "网页标签按钮")
    buttons = [bar[0].getChildAtIndex(i) for i in range(bar[0].childCount)] if bar else []
    check([b.name for b in buttons] == STRIP_BUTTONS, f"strip buttons {[b.name for b in buttons]}")
    if len(buttons) == 3:
        enabled = [states(b).contains(pyatspi.STATE_ENABLED) for b in buttons]
        check(enabled == [False, False, True], f"arrows disabled with nothing to scroll, close enabled: {enabled}")
    second_address = wait_for("the address of the second page", lambda: address_text() != first_address and address_text())

    # Activate the first tab through its action: the page changes.
    del events[:]
    check(do(t1, "click"), "the first tab's click action is accepted")
    wait_for("the first tab selected", lambda: states(tabs()[0]).contains(pyatspi.STATE_SELECTED))
    wait_for("the first page's address back in the address box", lambda: address_text() == first_address)
    pump(0.5)
    check(not states(tabs()[1]).contains(pyatspi.STATE_SELECTED), "the second tab is no longer selected")
    check(any(t == "object:selection-changed" for t, _, _ in events), "the activation was announced")
    check(
        any(t == "object:state-changed:selected" and d == 1 and n == first_name for t, n, d in events),
        "the first tab's selection was announced",
    )

    # Close the first tab through its close action: only the second page is left.
    del events[:]
    check(do(tabs()[0], "close"), "the first tab's close action is accepted")
    wait_for("one tab left", lambda: len(tabs()) == 1)
    remaining = tabs()[0]
    check(remaining.name != first_name, "the closed page's tab is gone")
    wait_for("the remaining tab selected", lambda: states(tabs()[0]).contains(pyatspi.STATE_SELECTED))
    wait_for("the second page's address in the address box", lambda: address_text() == second_address)
    pump(0.5)
    check(any(t == "object:children-changed:remove" for t, _, _ in events), "the closed tab was announced")

    keyboard_on_the_band()


def keyboard_on_the_band():
    """F6 brings the keyboard to the band: the active tab is the focused
    child, "<title> page tab, n of m"; the arrows move it, each move told."""
    leaf = find_all(app(), lambda n: n.getRole() == pyatspi.ROLE_MENU_ITEM and n.name == "新手专区")
    do(leaf[0], "click")
    wait_for("two tabs again", lambda: len(tabs()) == 2 and loaded_title(tabs()[1]))
    lst = tab_list()
    ext = lst.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    check(ext.width > 100 and ext.height == 25, f"the tab list has the band's extents, got {ext.width}x{ext.height}")
    check(states(lst).contains(pyatspi.STATE_SHOWING), "the tab list is showing")
    check(states(lst).contains(pyatspi.STATE_VISIBLE), "the tab list is visible")
    check(focused_tab() is None, "no tab has the keyboard before the band has it")
    del events[:]
    for _ in range(3):
        key("F6")
        pump(0.5)
        if focused_tab():
            break
    tab = wait_for("a tab with the keyboard after F6", focused_tab)
    second = tabs()[1]
    check(tab.name == second.name, f"the active page's tab has the keyboard: '{tab.name}'")
    check(tab.getRoleName() == "page tab", f"a page tab, got '{tab.getRoleName()}'")
    attrs = dict(a.split(":", 1) for a in tab.getAttributes())
    check(attrs.get("posinset") == "2" and attrs.get("setsize") == "2", f"2 of 2, got {attrs}")
    check(
        any(t == "object:state-changed:focused" and d == 1 and n == tab.name for t, n, d in events),
        "the tab getting the keyboard was announced",
    )
    del events[:]
    key("Left")
    wait_for("the first tab with the keyboard", lambda: focused_tab() and focused_tab().name == tabs()[0].name)
    pump(0.5)
    check(
        any(t == "object:state-changed:focused" and d == 1 and n == tabs()[0].name for t, n, d in events),
        "the move was announced",
    )
    check(states(tabs()[1]).contains(pyatspi.STATE_SELECTED), "moving the keyboard shows no other page")


main()
report_and_exit("screen reader client")
