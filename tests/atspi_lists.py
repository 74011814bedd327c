#!/usr/bin/env python3
"""The lookup lists as a screen reader sees them, through the accessibility
bus (AT-SPI), on the real program: for each list of the chat and the exam
window, the row count, the one column, the rows on screen with their texts,
and the first and last row, at load, after a search and after the box is
emptied, on generated data of the sizes given.

    atspi_lists.py PROGRAM MVDATA ROWS...

Run it through atspi-session.sh (an X screen, a session bus with the
accessibility bus switched on). Exit code 77 (skipped) when pyatspi or the
window manager is missing.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

try:
    import pyatspi
except ImportError:
    print("SKIPPED: python3-pyatspi is not installed (scripts/setup installs it)")
    sys.exit(77)

if shutil.which("openbox") is None or shutil.which("xdotool") is None:
    print("SKIPPED: openbox or xdotool is not installed (scripts/setup installs them)")
    sys.exit(77)

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what, flush=True)
    return condition


def chat_name(i):
    return "动作%06d" % i


def question(i):
    return "问题%06d？" % i


def answer(i):
    return "答%06d" % i


def write_database(folder, mvdata, rows):
    """info.mvd with `rows` actions and questions, numbered so that their
    order is that of their numbers."""
    with open(os.path.join(folder, "chat.csv"), "w", encoding="utf-8") as f:
        f.write("chatinfo,chatcode,chatpy\n")
        for i in range(rows):
            f.write("%s,/c%06d,dz%06d\n" % (chat_name(i), i, i))
    with open(os.path.join(folder, "exam.csv"), "w", encoding="utf-8") as f:
        f.write("ExamQuestion,ExamAnswer,exampy\n")
        for i in range(rows):
            f.write("%s,%s,wt%06d\n" % (question(i), answer(i), i))
    with open(os.path.join(folder, "map.csv"), "w", encoding="utf-8") as f:
        f.write("MapName,Emendation\n")
    subprocess.run([mvdata, "build", "chat.csv", "exam.csv", "map.csv", "info.mvd"],
                   cwd=folder, check=True, stdout=subprocess.DEVNULL)
    for name in ("chat.csv", "exam.csv", "map.csv"):
        os.remove(os.path.join(folder, name))


def wait_for(find, seconds, what, process=None):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = find()
        if found is not None:
            return found
        if process is not None and process.poll() is not None:
            raise RuntimeError("the program ended (%d) before %s was found" % (process.returncode, what))
        time.sleep(0.1)
    apps = [a.name for a in pyatspi.Registry.getDesktop(0) if a is not None]
    raise RuntimeError("not found in %d s: %s (programs on the bus: %s)" % (seconds, what, apps))


def find_app(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            pass
    return None


def find_named(root, role, name=None):
    """A descendant by role and name (any name: None), not looking among a
    list's rows (tens of thousands of them)."""
    for child in root:
        if child is None:
            continue
        if child.getRole() == role and (name is None or child.name == name):
            return child
        if child.getRole() not in (pyatspi.ROLE_LIST, pyatspi.ROLE_TABLE):
            found = find_named(child, role, name)
            if found is not None:
                return found
    return None


def showing(accessible):
    states = accessible.getState()
    return states.contains(pyatspi.STATE_SHOWING) and states.contains(pyatspi.STATE_VISIBLE)


def check_list(lst, expected, when):
    """`expected(i)` is row i's text; `count` rows."""
    count, text = expected
    where = "%s, %s" % (when, lst.name)
    check(lst.childCount == count, "%s: %d children, expected %d" % (where, lst.childCount, count))
    table = lst.queryTable()
    check(table.nRows == count, "%s: %d rows, expected %d" % (where, table.nRows, count))
    check(table.nColumns == 1, "%s: %d columns, expected 1" % (where, table.nColumns))
    if count == 0:
        return
    first = table.getAccessibleAt(0, 0)
    last = table.getAccessibleAt(count - 1, 0)
    check(first is not None and first.name == text(0), "%s: first row %r" % (where, first and first.name))
    check(last is not None and last.name == text(count - 1), "%s: last row %r" % (where, last and last.name))
    # The rows on screen: from the first, each with its own text; the rows
    # after them are not shown.
    shown = 0
    for row in range(min(count, 100)):
        cell = table.getAccessibleAt(row, 0)
        if cell is None or not showing(cell):
            break
        check(cell.name == text(row), "%s: row %d reads %r, expected %r" % (where, row, cell.name, text(row)))
        shown += 1
    check(shown >= 3, "%s: %d rows on screen" % (where, shown))
    if shown < count:
        after = table.getAccessibleAt(shown, 0)
        check(after is not None and not showing(after), "%s: row %d after the rows on screen" % (where, shown))
    extents = lst.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    row_height = table.getAccessibleAt(0, 0).queryComponent().getExtents(pyatspi.DESKTOP_COORDS).height
    check(row_height > 0 and abs(shown - extents.height // row_height) <= 1,
          "%s: %d rows on screen in a list %d high, rows %d high" % (where, shown, extents.height, row_height))
    print("%s: %d rows, %d on screen, first %s, last %s" % (where, count, shown, first.name, last.name),
          flush=True)


def click(accessible):
    """A click in the middle of the left half of `accessible`, where a
    combo box has its text."""
    box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(["xdotool", "mousemove", "--sync", str(box.x + box.width // 4), str(box.y + box.height // 2),
                    "click", "1"], check=True)
    time.sleep(0.3)


def check_selection(questions, answers, rows):
    """A row selected in one exam list, as a screen reader selects it, is
    the one row selected in both."""
    for chosen, row in ((questions, 5), (answers, 2), (questions, rows - 1)):
        chosen.queryTable().addRowSelection(row)
        time.sleep(0.3)
        for lst in (questions, answers):
            table = lst.queryTable()
            selected = list(table.getSelectedRows())
            check(selected == [row], "%d rows, row %d selected in %s: %s sees rows %s selected"
                  % (rows, row, chosen.name, lst.name, selected))
    print("%d rows, exam selection: one row, the same in both lists" % rows, flush=True)


def type_into(combo, keys):
    """Replaces the combo box's text by typing, as the player does."""
    click(combo)
    subprocess.run(["xdotool", "key", "ctrl+a"], check=True)
    subprocess.run(["xdotool", "type", "--delay", "30", keys], check=True)
    time.sleep(0.5)


def erase(combo, times):
    click(combo)
    subprocess.run(["xdotool", "key", "--delay", "30", "End"] + ["BackSpace"] * times, check=True)
    time.sleep(0.5)


def settle(seconds=0.8):
    time.sleep(seconds)


def run(program, mvdata, rows):
    folder = tempfile.mkdtemp(prefix="marshveil-atspi-")
    try:
        shutil.copy(program, os.path.join(folder, "marshveil"))
        write_database(folder, mvdata, rows)
        process = subprocess.Popen([os.path.join(folder, "marshveil")], cwd=folder)
        try:
            app = wait_for(lambda: find_app(process.pid), 120, "the program on the accessibility bus", process)
            press = lambda name: wait_for(lambda: find_named(app, pyatspi.ROLE_PUSH_BUTTON, name), 20,
                                          "button " + name).queryAction().doAction(0)

            everything = lambda make: (rows, make)

            press("聊天")
            chat = wait_for(lambda: find_named(app, pyatspi.ROLE_LIST, "动作列表"), 20, "the chat list")
            # An editable combo box tells its text as its name.
            combo = find_named(chat.parent, pyatspi.ROLE_COMBO_BOX)
            settle()
            check_list(chat, everything(chat_name), "%d rows, chat at load" % rows)
            type_into(combo, "dz001")
            check_list(chat, (1000, lambda i: chat_name(1000 + i)), "%d rows, chat after typing dz001" % rows)
            erase(combo, 5)
            check_list(chat, everything(chat_name), "%d rows, chat after emptying the box" % rows)

            press("科考")
            questions = wait_for(lambda: find_named(app, pyatspi.ROLE_LIST, "问题列表"), 20, "the questions")
            answers = find_named(app, pyatspi.ROLE_LIST, "答案列表")
            combo = find_named(questions.parent, pyatspi.ROLE_COMBO_BOX)
            settle()
            for lst, make in ((questions, question), (answers, answer)):
                check_list(lst, everything(make), "%d rows, exam at load" % rows)
            type_into(combo, "wt001")
            for lst, make in ((questions, question), (answers, answer)):
                check_list(lst, (1000, lambda i, make=make: make(1000 + i)),
                           "%d rows, exam after typing wt001" % rows)
            erase(combo, 5)
            for lst, make in ((questions, question), (answers, answer)):
                check_list(lst, everything(make), "%d rows, exam after emptying the box" % rows)
            check_selection(questions, answers, rows)
        finally:
            process.terminate()
            process.wait(10)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main():
    program, mvdata = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    sizes = [int(n) for n in sys.argv[3:]] or [10000]
    manager = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(1.0)
        for rows in sizes:
            run(program, mvdata, rows)
    finally:
        manager.terminate()
        manager.wait(10)
    print("%d passed, %d failed" % (0 if failures else 1, 1 if failures else 0))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
