"""A private X display with the program in it, driven by key presses and mouse clicks (xdotool).

Where the controls are on the screen is read from the accessibility tree Qt publishes (AT-SPI):
names, tooltips, roles and extents only. Nothing is ever activated through it; every action is a
real key or click, so the program sees what a user does."""
import os
import re
import signal
import subprocess
import time

import pyatspi


class Failure(Exception):
    pass


def wait_for(what, probe, timeout=15.0, interval=0.1):
    """Polls probe() until it answers something true; fails with `what` after the deadline."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            value = probe()
        except Exception:  # the tree changes under the probe while windows open and close
            value = None
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for " + what)
        time.sleep(interval)


class Node:
    """One accessible object with what the checks need of it."""

    def __init__(self, acc):
        self.acc = acc
        self.role = acc.getRoleName()
        self.name = acc.name or ""
        self.desc = acc.description or ""

    def extents(self):
        e = self.acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return e.x, e.y, e.width, e.height

    def centre(self):
        x, y, w, h = self.extents()
        return x + w // 2, y + h // 2

    def text(self):
        t = self.acc.queryText()
        return t.getText(0, t.characterCount)

    def enabled(self):
        return self.acc.getState().contains(pyatspi.STATE_ENABLED)

    def __repr__(self):
        return f"<{self.role} {self.name!r} {self.desc!r}>"


def top_level(acc):
    """The window a control lies in."""
    while acc.parent is not None and acc.parent.getRoleName() != "application":
        acc = acc.parent
    return acc


def _showing(acc):
    s = acc.getState()
    return s.contains(pyatspi.STATE_SHOWING) and s.contains(pyatspi.STATE_VISIBLE)


class Desktop:
    def __init__(self, workdir):
        self.workdir = workdir
        self.procs = []
        self.display = None
        self.env = None

    # --- the display, the session bus and the program ---
    def start(self):
        rfd, wfd = os.pipe()
        # Xvfb picks a free display number itself, so runs side by side never share one.
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(wfd), "-screen", "0", "1400x900x24", "-nolisten", "tcp"],
                                pass_fds=(wfd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                start_new_session=True)
        os.close(wfd)
        self.procs.append(xvfb)
        with os.fdopen(rfd) as f:
            number = f.readline().strip()
        if not number:
            raise Failure("Xvfb did not start")
        self.display = ":" + number

        def answers():
            return subprocess.run(["xdotool", "getdisplaygeometry"], env=dict(os.environ, DISPLAY=self.display),
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=10).returncode == 0

        wait_for(f"the X display {self.display} to take connections", answers, 10)
        home = os.path.join(self.workdir, "home")
        run = os.path.join(home, "run")
        os.makedirs(run, mode=0o700, exist_ok=True)
        os.chmod(run, 0o700)
        env = {k: v for k, v in os.environ.items() if not k.startswith(("XDG_", "DBUS_", "QT_", "VELTRANOVA_"))}
        env.update(HOME=home, XDG_RUNTIME_DIR=run, DISPLAY=self.display, QT_QPA_PLATFORM="xcb",
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", NO_AT_BRIDGE="0")
        bus = os.path.join(run, "bus")
        # The accessibility bus and registry the program's first window starts are children of
        # this bus, in its process group: they end with it.
        dbus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--address=unix:path=" + bus],
                                env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                start_new_session=True)
        self.procs.append(dbus)
        wait_for("the session bus", lambda: os.path.exists(bus), 10)
        env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + bus
        self.env = env
        # The accessibility library of this process talks to the same display and bus.
        os.environ.update(DISPLAY=self.display, DBUS_SESSION_BUS_ADDRESS=env["DBUS_SESSION_BUS_ADDRESS"],
                          XDG_RUNTIME_DIR=run)

    def launch(self, program, args=(), log="program.log"):
        out = open(os.path.join(self.workdir, log), "ab")
        p = subprocess.Popen([program, *args], env=self.env, stdout=out, stderr=subprocess.STDOUT,
                             cwd=self.workdir, start_new_session=True)
        self.procs.append(p)
        return p

    def stop(self):
        """Ends every process this desktop started, each with its own process group."""
        for p in reversed(self.procs):
            try:
                os.killpg(p.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        for p in self.procs:
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                try:
                    os.killpg(p.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
                p.wait(5)
        self.procs = []

    def screenshot(self, path):
        from PIL import ImageGrab

        ImageGrab.grab(xdisplay=self.display).save(path)

    # --- input ---
    def xdo(self, *args):
        subprocess.run(["xdotool", *map(str, args)], env=self.env, check=True, timeout=20)

    def click(self, node_or_xy):
        if isinstance(node_or_xy, Node):
            x, y = node_or_xy.centre()
        else:
            x, y = node_or_xy
        self.xdo("mousemove", "--sync", x, y, "click", "1")
        time.sleep(0.05)

    def key(self, *keys):
        for k in keys:
            self.xdo("key", "--delay", "30", k)
            time.sleep(0.05)

    def type(self, text):
        self.xdo("type", "--delay", "20", text)
        time.sleep(0.05)

    def focus_window_of(self, node):
        """Gives the keyboard to the window that holds a control, as a window manager does when
        a dialog closes (without one, X leaves the focus nowhere)."""
        acc = top_level(node.acc)
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^" + re.escape(acc.name) + "$"],
                             env=self.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                             timeout=20).stdout.split()
        if out:
            self.xdo("windowfocus", "--sync", out[0])

    def windows(self):
        """The ids of the visible windows of the display (menus that drop down are windows too)."""
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "."], env=self.env,
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, timeout=20).stdout
        return set(out.split())

    def popup(self, action, what):
        """Runs an action that drops a menu down and waits until the menu shows (it takes keys only
        then)."""
        before = self.windows()
        action()
        wait_for(what, lambda: self.windows() - before, 10, 0.05)

    # --- the accessibility tree ---
    def apps(self, name="Veltranova"):
        """Every running program of that name (a second start is one too, while it lasts)."""
        return [a for a in pyatspi.Registry.getDesktop(0) if a is not None and a.name == name]

    def find_all(self, role=None, name=None, desc=None, within=None, contains=False):
        """Every showing node that matches, in tree order."""
        roots = [within.acc] if within else self.apps()
        found = []

        def match(value, want):
            # Captions composed from a unit ("Ogni Km ") carry blanks at their ends.
            value = value.strip()
            return want is None or (want in value if contains else value == want)

        # The rows of the lists are many and hold nothing else: only a search for cells enters them.
        lists = () if role in (None, "table cell", "table column header") else ("table", "tree", "tree table")

        def walk(acc):
            for child in acc:
                if child is None or not _showing(child):
                    continue
                n = Node(child)
                if (role is None or n.role == role) and match(n.name, name) and match(n.desc, desc):
                    found.append(n)
                if n.role not in lists:
                    walk(child)

        for r in roots:
            if r is not None:
                walk(r)
        return found

    def find(self, role=None, name=None, desc=None, within=None, contains=False, timeout=15.0):
        what = f"{role or 'control'} name={name!r} desc={desc!r}"
        return wait_for(what, lambda: (self.find_all(role, name, desc, within, contains) or [None])[0], timeout)

    def button(self, name=None, desc=None, within=None, timeout=15.0):
        """A button by caption or tooltip, whether it toggles or not."""
        roles = ("push button", "check box", "toggle button")

        def probe():
            for n in self.find_all(None, name, desc, within):
                if n.role in roles:
                    return n
            return None

        return wait_for(f"the button {name or desc!r}", probe, timeout)

    def box_beside(self, label, within=None):
        """The text box on the row of a caption: the first box to its right at the same height."""
        lab = self.find("label", label, within=within)
        lx, ly, lw, lh = lab.extents()
        cy = ly + lh // 2
        # Only the caption's own window: another one may lie under it at the same height.
        window = Node(top_level(lab.acc))

        def probe():
            for t in self.find_all("text", within=window):
                x, y, w, h = t.extents()
                if x >= lx + lw - 2 and y <= cy <= y + h:
                    return t
            return None

        return wait_for("the box beside " + label, probe, 5)

    def answer(self, button, title=None, timeout=15.0):
        """Clicks a button of the message box that shows (with that title when one is given);
        returns the box's text."""
        box = self.find("alert", title, timeout=timeout)
        said = " ".join(l.name for l in self.find_all("label", within=box))
        self.click(self.find("push button", button, within=box))
        wait_for("the message box to close", lambda: not self.find_all("alert", box.name), 10)
        return said

    def input(self, text=None, title=None, timeout=15.0):
        """Answers an input box: types over its proposal (when text is given) and presses Return;
        returns what the box proposed."""
        box = self.find("dialog", title, timeout=timeout)
        field = self.find("text", within=box)
        proposed = field.text()
        if text is not None:
            self.key("ctrl+a")
            self.type(text) if text else self.key("BackSpace")
        self.key("Return")
        wait_for("the input box to close", lambda: not self.find_all("dialog", box.name), 10)
        return proposed

    def fill(self, box, text):
        """Clicks into a box, selects what it holds and types over it."""
        self.click(box)
        self.key("ctrl+a")
        if text:
            self.type(text)
        else:
            self.key("BackSpace")

