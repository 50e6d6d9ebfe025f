#!/usr/bin/python3
"""Reads the windowed program's accessibility tree the way a screen reader
does (AT-SPI, on a private session bus) and fails on a control without a
name: the main window with its menus and tool bar, then the snap overlay
with its tool bar.

Usage: accessibility_tree.py PROGRAM [LANGUAGE]
Runs under an X server ($DISPLAY); exits 77 (skipped) without one.
"""
import os
import subprocess
import sys
import tempfile
import time

SKIP = 77
INNER = "ORV_A11Y_INNER"


def wait_for(condition, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = condition()
        if value:
            return value
        time.sleep(0.1)
    return None


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    if not os.environ.get("DISPLAY"):
        print("skipped: no X display")
        return SKIP
    if not os.environ.get(INNER):
        # A bus of its own, so neither the desktop's nor another test's
        # applications show up in the tree.
        env = dict(os.environ, **{INNER: "1"})
        return subprocess.call(["dbus-run-session", "--", sys.executable, *sys.argv], env=env)
    launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
    try:
        return check_program(sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else "")
    finally:
        launcher.terminate()
        launcher.wait()


# Roles a user operates; each needs a name a screen reader can say.
CONTROL_ROLES = {
    "push button", "toggle button", "check box", "radio button", "combo box", "text", "password text",
    "spin button", "slider", "menu item", "check menu item", "radio menu item", "menu", "page tab", "list",
    "tool bar",
}


def unnamed_controls(root):
    import pyatspi

    found = []
    count = 0

    def walk(node, path, depth):
        nonlocal count
        if node is None or depth > 40:
            return
        try:
            role = node.getRoleName()
            name = node.name or ""
            state = node.getState()
        except Exception:
            return
        count += 1
        here = f"{path}/{role}:{name}" if name else f"{path}/{role}"
        # Separators are items without a name by nature.
        if role in CONTROL_ROLES and not name.strip() and not state.contains(pyatspi.STATE_DEFUNCT):
            found.append(here)
        for i in range(node.childCount):
            try:
                child = node.getChildAtIndex(i)
            except Exception:
                continue
            walk(child, here, depth + 1)

    walk(root, "", 0)
    return found, count


def find_application(name):
    import pyatspi

    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and (app.name or "").lower() == name.lower():
            return app
    return None


def windows_of(app):
    return [app.getChildAtIndex(i) for i in range(app.childCount)]


def find_by_role(root, role, predicate=lambda n: True):
    for i in range(root.childCount):
        child = root.getChildAtIndex(i)
        if child is None:
            continue
        if child.getRoleName() == role and predicate(child):
            return child
        deeper = find_by_role(child, role, predicate)
        if deeper is not None:
            return deeper
    return None


def check_program(program, language):
    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ)
        env.update({
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_ACCESSIBILITY": "1",
            "QT_QPA_PLATFORM": "xcb",
            "HOME": home,
            "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_RUNTIME_DIR": home,
            "ORVANDEL_CONFIG": os.path.join(home, "Orvandel.ini"),
        })
        if language:
            env["LANGUAGE"] = language
            env["LANG"] = "C.UTF-8"
        proc = subprocess.Popen([program, "--new-instance"], env=env)
        failures = []
        try:
            app = wait_for(lambda: find_application("orvandel"), 20)
            if app is None:
                print("FAIL: the program did not appear on the accessibility bus")
                return 1
            main = wait_for(lambda: next((w for w in windows_of(app) if w is not None and w.childCount), None), 20)
            if main is None:
                print("FAIL: no main window in the accessibility tree")
                return 1
            found, count = unnamed_controls(main)
            print(f"main window: {count} accessible objects")
            failures += [f"main window: unnamed {f}" for f in found]

            # The snap overlay, opened from the Input menu as a keyboard user would
            # reach it; its tool bar shows once an area is selected.
            def is_snap_item(node):
                # English, German or French.
                name = node.name or ""
                return any(word in name for word in ("Annotate", "beschriften", "annoter"))

            item = find_by_role(main, "menu item", is_snap_item)
            if item is None:
                failures.append("main window: no Snap and Annotate menu item")
            else:
                before = {w.name for w in windows_of(app) if w is not None}
                # The overlay runs its own event loop, so the action's answer
                # comes only when it closes: do not wait for it.
                import pyatspi
                from gi.repository import GLib

                pyatspi.setTimeout(1000, 1000)
                try:
                    item.queryAction().doAction(0)
                except GLib.GError:
                    pass
                pyatspi.setTimeout(25000, 25000)
                snap = wait_for(lambda: next((w for w in windows_of(app) if w is not None and w.name not in before
                                              and w.getRoleName() in ("frame", "window", "dialog")), None), 20)
                if snap is None:
                    failures.append("snap overlay: did not open")
                else:
                    time.sleep(0.5)
                    subprocess.run(["xdotool", "mousemove", "200", "200", "mousedown", "1", "mousemove", "300", "280",
                                    "mousemove", "420", "360", "mouseup", "1"], check=False)
                    bar = wait_for(lambda: find_by_role(snap, "push button"), 10)
                    if bar is None:
                        failures.append("snap overlay: no tool bar buttons after a selection")
                    found, count = unnamed_controls(snap)
                    print(f"snap overlay: {count} accessible objects")
                    failures += [f"snap overlay: unnamed {f}" for f in found]
                    subprocess.run(["xdotool", "key", "Escape"], check=False)
        finally:
            proc.terminate()
            try:
                proc.wait(10)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()
        for f in failures:
            print("FAIL:", f)
        return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
