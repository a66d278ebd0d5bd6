"""What the accessibility tests share: waiting on the bus, finding the
program and its tab strip, reading states and doing actions. A test names
its program with use_program() before it looks for it."""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

APP_NAME = ["qinghefang-demo"]


def use_program(name):
    APP_NAME[0] = name


failures = []


def fail(msg):
    print("FAIL:", msg, flush=True)
    failures.append(msg)


def check(cond, msg):
    if not cond:
        fail(msg)
    return cond


def pump(seconds):
    """Lets the bus deliver events for a while."""
    ctx = GLib.MainContext.default()
    end = time.time() + seconds
    while time.time() < end:
        while ctx.iteration(False):
            pass
        time.sleep(0.02)


def wait_for(what, probe, timeout=60, fatal=True):
    """The probe's first true value; on timeout a fatal wait ends the test
    with the program's tree, any other returns None."""
    end = time.time() + timeout
    while time.time() < end:
        try:
            value = probe()
        except Exception:  # objects come and go while pages open and close
            value = None
        if value:
            return value
        pump(0.2)
    if not fatal:
        return None
    fail("timed out waiting for " + what)
    print("Tree of the program:", flush=True)
    dump()
    sys.exit(1)


def app():
    for a in pyatspi.Registry.getDesktop(0):
        if a is not None and a.name == APP_NAME[0]:
            return a
    return None


def find_all(root, pred):
    return pyatspi.utils.findAllDescendants(root, pred)


def dump(node=None, depth=0):
    node = node or app()
    if node is None or depth > 14:
        return
    try:
        print("  " * depth + f"{node.getRoleName()} '{node.name}'", flush=True)
        for child in node:
            if child is not None:
                dump(child, depth + 1)
    except Exception:
        pass


def states(node):
    return node.getState()


def tab_list():
    lists = find_all(app(), lambda n: n.getRole() == pyatspi.ROLE_PAGE_TAB_LIST and n.name == "网页标签")
    return lists[0] if lists else None


def items():
    lst = tab_list()
    return [lst.getChildAtIndex(i) for i in range(lst.childCount)]


def tabs():
    return [n for n in items() if n.getRole() == pyatspi.ROLE_PAGE_TAB]


def action_index(node, name):
    act = node.queryAction()
    for i in range(act.nActions):
        if act.getName(i) == name:
            return i
    return -1


def do(node, name):
    i = action_index(node, name)
    if not check(i >= 0, f"'{node.name}' has no action '{name}'"):
        return False
    return node.queryAction().doAction(i)


def address_text():
    boxes = find_all(app(), lambda n: n.name == "地址" and n.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY))
    if not boxes:
        return None
    text = boxes[0].queryText()
    return text.getText(0, text.characterCount)


def loaded_title(tab):
    # While its page loads a tab goes by the page's address; then by its title.
    name = tab.name
    return name if name and name != "Loading..." and not name.startswith("http") else None


def focused_tab():
    found = [t for t in tabs() if states(t).contains(pyatspi.STATE_FOCUSED)]
    return found[0] if len(found) == 1 else None


def key(name):
    subprocess.run(["xdotool", "key", name], check=True)


def report_and_exit(what):
    if failures:
        print(f"{len(failures)} fault(s)", flush=True)
        sys.exit(1)
    print(f"{what}: all checks passed", flush=True)
