#!/usr/bin/env python3
"""Quillmark as a user runs it: scripts/run-demo.sh starts the demo service and a copy of the
program under a real X server; xdotool moves the mouse and presses the keys; a recorder stands
in for xdg-open and grants the OAuth authorize page the way a user's click on "Authorize" would,
which sends the browser back to the program.

    e2e_demo.py BUILD_FOLDER SOURCE_FOLDER

The window's texts (status bar, captions, counters) are read the way a screen reader reads
them, through AT-SPI on a private session bus, when dbus-daemon, gdbus and at-spi-bus-launcher
are installed; without them only pictures of the screen can be compared, and the test says so.

Exits 77 (skipped) when xvfb-run, xdotool or ImageMagick's import is missing.
Every wait is bounded; nothing here waits longer than its stated limit.
"""
import os
import re
import shutil
import signal
import socket
import stat
import struct
import subprocess
import sys
import tempfile
import time
import urllib.request
import zlib

SKIPPED = 77
UNDER_X = "--under-x"
SCREEN = (1024, 768)
DEMO_USER = "53719264@N07"
MAIN_TITLE = r"^Quillmark - 1\.4\.6$"
BOX_TITLE = r"^Quillmark$"  # the program's message boxes carry its bare title

# Window-relative places of the controls.
START_BUTTON = (225 + 12, 120 + 16, 74, 21)
PHOTOS_TO_CHECK_LABEL = (40, 64, 120, 13)
STATUS_BAR = (0, 208, 605, 19)


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_for(probe, seconds, what):
    """Polls probe until it gives a true value; fails after `seconds`."""
    end = time.monotonic() + seconds
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > end:
            raise Failure(f"gave up after {seconds} s waiting for {what}")
        time.sleep(0.1)


def xdotool(*args):
    done = subprocess.run(["xdotool", *map(str, args)], capture_output=True, text=True, timeout=15)
    return done.stdout


def visible_windows(title_pattern):
    return xdotool("search", "--onlyvisible", "--name", title_pattern).split()


def window_geometry(window):
    text = xdotool("getwindowgeometry", window)
    position = re.search(r"Position: (-?\d+),(-?\d+)", text)
    size = re.search(r"Geometry: (\d+)x(\d+)", text)
    if not position or not size:
        return None
    return tuple(map(int, position.groups())), tuple(map(int, size.groups()))


def screen_pixels():
    """The whole screen as (width, height, RGB bytes), through ImageMagick's import."""
    ppm = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], capture_output=True,
                         timeout=20, check=True).stdout
    match = re.match(rb"P6\s+(?:#.*\s+)*(\d+)\s+(\d+)\s+(\d+)\s", ppm)
    check(match and match.group(3) == b"255", "import did not give an 8-bit PPM picture")
    width, height = int(match.group(1)), int(match.group(2))
    return width, height, ppm[match.end():]


def region(origin, box):
    """The RGB bytes of a window-relative box."""
    width, _, data = screen_pixels()
    x0, y0 = origin[0] + box[0], origin[1] + box[1]
    rows = [data[((y0 + y) * width + x0) * 3:((y0 + y) * width + x0 + box[2]) * 3] for y in range(box[3])]
    return b"".join(rows)


def window_manager_hints(window):
    """What the window tells the window manager: its icon, its size limits and the Motif hints."""
    done = subprocess.run(["xprop", "-id", window, "_NET_WM_ICON", "WM_NORMAL_HINTS", "_MOTIF_WM_HINTS"],
                          capture_output=True, text=True, timeout=15)
    return done.stdout


def check_looks_like_a_desktop_program(window):
    """A window icon, and no maximise button on a window of fixed size (Motif's maximise
    function and decoration are bits 0x10 and 0x40)."""
    if not shutil.which("xprop"):
        print("note: xprop is missing (package x11-utils), so the window's icon and buttons are not checked")
        return
    hints = window_manager_hints(window)
    check("Icon (16 x 16)" in hints and "Icon (48 x 48)" in hints, f"the window has no icon: {hints[:300]}")
    check("minimum size: 605 by 227" in hints and "maximum size: 605 by 227" in hints,
          f"the window's size is not fixed: {hints}")
    motif = re.search(r"_MOTIF_WM_HINTS\(_MOTIF_WM_HINTS\) = (0x[0-9a-f]+), (0x[0-9a-f]+), (0x[0-9a-f]+)", hints)
    check(motif, f"the window gives no Motif hints: {hints}")
    functions, decorations = int(motif.group(2), 16), int(motif.group(3), 16)
    check(not functions & 0x10 and not decorations & 0x40, f"the window offers to be maximised: {motif.group(0)}")


def dark_pixels(rgb):
    return sum(1 for i in range(0, len(rgb), 3) if rgb[i] + rgb[i + 1] + rgb[i + 2] < 300)


def answer_box(seconds, what):
    """Waits for a message box, presses Return in it and waits until it is gone."""
    box = wait_for(lambda: visible_windows(BOX_TITLE), seconds, what)[0]
    xdotool("windowfocus", box)
    time.sleep(0.3)
    xdotool("key", "Return")
    wait_for(lambda: box not in visible_windows(BOX_TITLE), 10, f"{what} to close after Return")


def check_png(address):
    """The picture the report shows is a whole PNG: every chunk's CRC and the pixel data add up. A
    file of the report's folder is named .jpg, as the service's addresses are; a served one is sent as a PNG."""
    with urllib.request.urlopen(address, timeout=10) as reply:
        check(address.startswith("file:") or reply.headers.get_content_type() == "image/png",
              f"{address} is not served as a PNG")
        png = reply.read()
    check(png.startswith(b"\x89PNG\r\n\x1a\n"), f"{address} lacks the PNG signature")
    at, chunks = 8, {}
    while at < len(png):
        length, kind = struct.unpack(">I4s", png[at:at + 8])
        data = png[at + 8:at + 8 + length]
        (crc,) = struct.unpack(">I", png[at + 8 + length:at + 12 + length])
        check(zlib.crc32(kind + data) == crc, f"bad CRC in the {kind!r} chunk of {address}")
        chunks[kind] = chunks.get(kind, b"") + data
        at += 12 + length
    width, height, depth, colour = struct.unpack(">IIBB", chunks[b"IHDR"][:10])
    check((depth, colour) == (8, 2), "the picture is not 8-bit RGB")
    raw = zlib.decompress(chunks[b"IDAT"])
    check(len(raw) == height * (1 + 3 * width), "the picture's pixel data has the wrong size")
    check(len(set(raw[i:i + 3] for i in range(1, len(raw), 3))) > 3, "the picture is one flat colour")
    check(b"IEND" in chunks, "the picture has no end chunk")


def port_open(port):
    with socket.socket() as probe:
        probe.settimeout(1)
        return probe.connect_ex(("127.0.0.1", port)) == 0


def gdbus(address, destination, path, method, *args):
    command = ["gdbus", "call", "--address", address, "--dest", destination, "--object-path", path,
               "--method", method, *args]
    return subprocess.run(command, capture_output=True, text=True, timeout=10).stdout


class Accessibility:
    """A session bus with the accessibility bus switched on, as when a screen reader runs; the
    program's widgets then show up on it with their roles and texts."""

    LAUNCHERS = ("/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher")

    @classmethod
    def available(cls):
        return shutil.which("dbus-daemon") and shutil.which("gdbus") and any(map(os.path.exists, cls.LAUNCHERS))

    def __init__(self, work):
        runtime = os.path.join(work, "runtime")
        os.makedirs(runtime, mode=0o700)
        started = subprocess.run(["dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1"],
                                 capture_output=True, text=True, timeout=10, check=True).stdout.split()
        self.session, self.daemon = started[0], int(started[1])
        self.environment = {"DBUS_SESSION_BUS_ADDRESS": self.session, "XDG_RUNTIME_DIR": runtime}
        launcher = next(path for path in self.LAUNCHERS if os.path.exists(path))
        self.launcher = subprocess.Popen([launcher], env={**os.environ, **self.environment},
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        reply = wait_for(lambda: gdbus(self.session, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress"),
                         10, "the accessibility bus")
        self.address = re.match(r"\('(.*)',\)", reply.strip()).group(1)
        gdbus(self.session, "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties.Set",
              "org.a11y.Status", "IsEnabled", "<true>")

    def close(self):
        for kill in (lambda: os.killpg(self.launcher.pid, signal.SIGTERM), lambda: os.kill(self.daemon, signal.SIGTERM)):
            try:
                kill()
            except ProcessLookupError:
                pass
        self.launcher.wait(timeout=10)

    def _children(self, node):
        reply = gdbus(self.address, *node, "org.a11y.atspi.Accessible.GetChildren")
        return re.findall(r"\('([^']*)', (?:objectpath )?'([^']*)'\)", reply)

    def _text(self, node, method, *args):
        # GVariant text: single quotes, or double quotes around a text that holds a single quote.
        match = re.match(r"\(<?(['\"])(.*)\1>?,\)", gdbus(self.address, *node, method, *args).strip())
        return re.sub(r"\\(.)", r"\1", match.group(2)) if match else None

    def texts(self):
        """(role, name) of every widget of the program's window, in the window's order."""
        found = []

        def walk(node):
            found.append((self._text(node, "org.a11y.atspi.Accessible.GetRoleName"),
                          self._text(node, "org.freedesktop.DBus.Properties.Get", "org.a11y.atspi.Accessible", "Name")))
            for child in self._children(node):
                walk(child)

        for application in self._children(("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root")):
            if self._text(application, "org.freedesktop.DBus.Properties.Get", "org.a11y.atspi.Accessible",
                          "Name") == "Quillmark":
                for window in self._children(application):
                    walk(window)
        return found

    def status(self):
        return next((name for role, name in self.texts() if role == "status bar"), None)

    def value_after(self, caption):
        """The text of the widget that follows a caption, such as a counter after its label."""
        names = [name for _, name in self.texts()]
        return names[names.index(caption) + 1] if caption in names else None


def catalogue(source, language):
    with open(os.path.join(source, "data", "locale", language, "default.po"), encoding="utf-8") as po:
        return dict(re.findall(r'^msgid "(.+)"\nmsgstr "(.+)"$', po.read(), re.MULTILINE))


class DemoSession:
    """One start of scripts/run-demo.sh with its own data folder and xdg-open recorder."""

    def __init__(self, build, source, work, name, lang, accessibility):
        self.folder = os.path.join(work, name)
        self.opened = os.path.join(work, name + "-opened.txt")
        self.terminal = os.path.join(work, name + "-terminal.txt")
        recorder_folder = os.path.join(work, name + "-bin")
        os.makedirs(recorder_folder)
        recorder = os.path.join(recorder_folder, "xdg-open")
        with open(recorder, "w") as script:
            script.write(f"#!{sys.executable}\n"
                         "import sys, urllib.request\n"
                         f"with open({self.opened!r}, 'a') as log:\n"
                         "    log.write(sys.argv[1] + '\\n')\n"
                         "if '/services/oauth/authorize?' in sys.argv[1]:\n"
                         "    page = urllib.request.urlopen(sys.argv[1], timeout=10).read()\n"
                         "    assert b'>Authorize</button>' in page, page\n"
                         "    urllib.request.urlopen(sys.argv[1] + '&confirm=1', timeout=10).read()\n")
        os.chmod(recorder, 0o755)

        environment = dict(os.environ)
        for variable in ("QUILLMARK_API_KEY", "QUILLMARK_SHARED_SECRET", "QUILLMARK_SERVICE_URL",
                         "QUILLMARK_UPDATE_URL", "QUILLMARK_AUTH", "QUILLMARK_OAUTH_URL", "QUILLMARK_PHOTO_PAGE_URL",
                         "QUILLMARK_PICTURE_URL", "LANGUAGE", "LC_ALL", "LC_MESSAGES"):
            environment.pop(variable, None)
        environment.update(PATH=recorder_folder + os.pathsep + environment.get("PATH", ""),
                           LANG=lang, QT_QPA_PLATFORM="xcb", **(accessibility.environment if accessibility else {}))
        with open(self.terminal, "w") as terminal:
            self.process = subprocess.Popen(
                [os.path.join(source, "scripts", "run-demo.sh"), build, self.folder],
                stdout=terminal, stderr=subprocess.STDOUT, env=environment, start_new_session=True)

    def opened_lines(self):
        if not os.path.exists(self.opened):
            return []
        with open(self.opened) as lines:
            return lines.read().splitlines()

    def main_window(self):
        window = wait_for(lambda: visible_windows(MAIN_TITLE), 30, "the main window")[0]
        # Placed before it is shown, but the first geometry read may come before the move lands.
        end = time.monotonic() + 5
        geometry = window_geometry(window)
        while (not geometry or geometry[0] != (100, 100)) and time.monotonic() < end:
            time.sleep(0.1)
            geometry = window_geometry(window)
        check(geometry and geometry[0] == (100, 100), f"the window is at {geometry}, not at 100,100")
        check(geometry[1] == (605, 227), f"client area is {geometry[1]}, not 605x227")
        return window, geometry[0]

    def close(self, window):
        xdotool("windowkill", window)
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            raise Failure("the demo script did not end after its window was closed")

    def kill(self):
        if self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGTERM)
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, signal.SIGKILL)
                self.process.wait(timeout=10)

    def terminal_text(self):
        with open(self.terminal) as text:
            return text.read()


def click_start(origin):
    # Not "mousemove --sync": it waits for a move, and the pointer may be on Start already.
    x, y = origin[0] + START_BUTTON[0] + 37, origin[1] + START_BUTTON[1] + 10
    xdotool("mousemove", x, y)
    wait_for(lambda: re.match(rf"x:{x} y:{y} ", xdotool("getmouselocation")), 5, "the pointer on Start")
    xdotool("click", "1")


def scan_and_read_report(session, origin, accessibility=None):
    """Presses Start, answers the first sign-in message, and waits for the report to be opened;
    gives the authorize pages opened, the report's address and the page's text."""
    click_start(origin)
    # The first sign-in message says what will happen and has Cancel next to OK, the default.
    wait_for(lambda: visible_windows(BOX_TITLE), 20, "the first sign-in message")
    if accessibility:
        wait_for(lambda: ("push button", "Cancel") in accessibility.texts(), 10,
                 "Cancel next to OK in the first sign-in message")
    answer_box(20, "the first sign-in message")
    login = wait_for(lambda: [line for line in session.opened_lines() if "/services/oauth/authorize?" in line],
                     10, "the authorize page to be handed to the open action")
    # The browser comes back by itself: nothing is typed and no box needs an answer.
    report_address = wait_for(lambda: [l for l in session.opened_lines() if l.startswith("file:///")],
                              120, "the report to be handed to the open action")[0]
    results = os.path.join(session.folder, "html", "results.html")
    check(os.path.isfile(results), "html/results.html was not written")
    with open(results, encoding="utf-8", errors="replace", newline="") as page:
        return login, report_address, page.read()


def coverage_block(report):
    """The lines of what the report covers, from the block above its table."""
    block = re.search(r'<div class="coverage">\r\n(.*?)</div>', report, re.DOTALL)
    check(block, "the report has no block that says what it covers")
    return block.group(1).split("<br>\r\n")[:-1]


def check_page_texts(report, texts):
    """The report's own words: the page's language, title, heading, column heads, the legend's four
    stars (every filter is on) and the totals' heading; no placeholder is left unfilled."""
    check("{{" not in report, "a placeholder of the templates was left in the report")
    for text in texts:
        check(text in report, f"the report lacks {text!r}")


def group_names(source):
    with open(os.path.join(source, "data", "GroupInfo.txt")) as lines:
        return re.findall(r"^\[(.*)\]\s*$", lines.read(), re.MULTILINE)


def english_run(build, source, work, accessibility):
    session = DemoSession(build, source, work, "demo-en", "C.UTF-8", accessibility)
    groups = group_names(source)
    try:
        window, origin = session.main_window()
        check("bundled local demo service" in session.terminal_text().splitlines()[0],
              "run-demo.sh did not say on its first line that it uses the demo service")
        check_looks_like_a_desktop_program(window)

        # Start-up: the status text, and neither a prompt for the user id (User.dat was
        # pre-written) nor an update notice (the demo's version is the program's).
        captions = None
        if accessibility:
            expected = f"The list contains {len(groups)} groups"
            wait_for(lambda: accessibility.status() == expected, 15, f"the status text {expected!r}")
        else:
            wait_for(lambda: dark_pixels(region(origin, STATUS_BAR)) > 20, 15, "the start-up's status text")
            captions = region(origin, PHOTOS_TO_CHECK_LABEL), region(origin, START_BUTTON)
        check(not visible_windows(BOX_TITLE), "a message box appeared at start-up")

        # As if written by an earlier version with wider access: the run must narrow it.
        user_file = os.path.join(session.folder, "User.dat")
        os.chmod(user_file, 0o644)
        login, report_address, report = scan_and_read_report(session, origin, accessibility)
        check(not visible_windows(BOX_TITLE), "a box is still open after the sign-in")
        check(len([line for line in session.opened_lines() if "/services/oauth/authorize?" in line]) == 1,
              f"the authorize page was opened more than once: {session.opened_lines()}")
        results = os.path.join(session.folder, "html", "results.html")
        check(os.path.samefile(report_address[len("file://"):], results),
              f"the open action got {report_address}, not the report's address")

        with open(user_file, "rb") as saved_file:
            saved = saved_file.read()
        check(re.fullmatch(rb"UserID=" + re.escape(DEMO_USER.encode()) +
                           rb"\r\nToken=\r\nOAuthToken=[^\r\n]+\r\nOAuthTokenSecret=[^\r\n]+\r\n", saved),
              f"User.dat does not hold the user id and the OAuth token: {saved!r}")
        mode = stat.S_IMODE(os.stat(user_file).st_mode)
        check(mode == 0o600, f"User.dat has mode {oct(mode)}, not 0600")

        check_page_texts(report, ['<html lang="en">', "<title>Quillmark - award results</title>",
                                  "<h1>Award results</h1>", "<th>Photo</th>",
                                  "<th>Awards per group (required / second chance / last chance)</th>",
                                  '<img alt="" src="green.gif"> Passed</span>',
                                  '<img alt="" src="red.gif"> Forget it</span>', 'content: "Totals per group";',
                                  "  Written by Quillmark. In brackets:"])
        coverage = coverage_block(report)
        check(len(coverage) == 3 and coverage[0] == f"User ID: {DEMO_USER}" and
              re.fullmatch(r"Scan of \d{4}-\d\d-\d\d \d\d:\d\d", coverage[1]) and
              re.fullmatch(r"Photos 1 to 10 of 150( \u2014 (1 without an award|\d+ without awards))?", coverage[2]),
              f"the report says it covers {coverage}, not the demo user's ten newest photos of 150")
        service = login[0].split("services/oauth/")[0]
        rows_part = report.split("</thead>", 1)[-1]  # the header's own table head is not a photo
        rows = rows_part.count("    <tr>\r\n")
        check(rows >= 5, f"the report lists {rows} photos; the demo's ten newest have awards on most")
        pictures = re.findall(r'<img style="border: 0px solid;" alt="" loading="lazy" src="([^"]*)">', report)
        # The pictures lie beside the report, so it shows them after the demo service has ended.
        check(len(pictures) == rows and all(p.startswith("pictures/") for p in pictures),
              f"{rows} rows, but pictures {pictures} are not one per row beside the report")
        pages = re.findall(r'<a href="([^"]*)">', report)
        check(all(p.startswith(f"{service}photos/{DEMO_USER}/") for p in pages), "photo links leave the demo")
        check("Salt &amp; pepper" in report, "a title with &amp; is not in the report as the service sent it")
        for icon in ("green.gif", "yellow.gif", "red.gif"):
            check(f'<img alt="" src="{icon}">' in rows_part, f"no group line shows {icon}")
        totals = {}
        for name in groups:
            total = re.search(re.escape(name) + r" = (\d+) Awards / \d+ photos<br>", report)
            check(total, f"the summary has no line for {name}")
            totals[name] = int(total.group(1))
        check_png("file://" + urllib.request.pathname2url(os.path.join(session.folder, "html", pictures[0])))
        # Large enough to need several stored blocks.
        check_png(service + pictures[0].replace("_s.jpg", "_b.jpg"))
        with urllib.request.urlopen(pages[0], timeout=10) as photo_page:
            check(b"<h2>Comments</h2>" in photo_page.read(), "the photo page linked from the report is not served")

        if accessibility:
            wait_for(lambda: accessibility.status() == "Done", 10, "the status text 'Done'")
            check(accessibility.value_after("Photos in the album:") == "150", f"the album's size is not shown: {accessibility.texts()}")
            shown = accessibility.value_after("Awards from groups:")
            check(shown == str(sum(totals.values())), f"the window counts {shown} awards, the report {totals}")

        # A second Start counts the album from the store but for the photos where new awards arrived,
        # and marks the group lines whose star they changed.
        check(os.path.isfile(os.path.join(session.folder, "Quillmark.db")), "the run kept no store")
        click_start(origin)
        wait_for(lambda: len([l for l in session.opened_lines() if l.startswith("file:///")]) == 2,
                 60, "the second run's report to be handed to the open action")
        check(not visible_windows(BOX_TITLE), "a box appeared during the second run")
        with open(results, encoding="utf-8", errors="replace", newline="") as page:
            again = page.read()
        check(again.count('class="change"') == 3 and '<a href="#first-change">3 lines changed</a>' in again,
              "the second run's report does not mark the three lines the new awards changed")
        check(re.search(r"oldest first: [0-9, ]*[1-9]", again), "the weekly charts show no awards")

        port = int(re.search(r":(\d+)/", service).group(1))
        session.close(window)
        check(not port_open(port), "the demo service still answers after the program has ended")
        return captions
    except Exception:
        print(session.terminal_text(), file=sys.stderr)
        raise
    finally:
        session.kill()


def italian_run(build, source, work, accessibility, english_captions):
    session = DemoSession(build, source, work, "demo-it", "it_IT.UTF-8", accessibility)
    try:
        window, origin = session.main_window()
        check(not visible_windows("Localization problem|Problema di localizzazione"),
              "the Italian catalogue was refused")
        if accessibility:
            italian = catalogue(source, "it")
            expected = f"{italian['The list contains']} {len(group_names(source))} {italian['groups']}"
            wait_for(lambda: accessibility.status() == expected, 15, f"the status text {expected!r}")
            names = [name for _, name in accessibility.texts()]
            for english in ("Personal album", "Photos to check", "Start", "Passed", "Export"):
                check(italian[english] in names and english not in names, f"the caption {english!r} is not in Italian")
        else:
            wait_for(lambda: dark_pixels(region(origin, STATUS_BAR)) > 20, 15, "the start-up's status text")
            # The same control drawn in the same state: only a translated caption makes them differ.
            label, button = region(origin, PHOTOS_TO_CHECK_LABEL), region(origin, START_BUTTON)
            check(dark_pixels(label) > 10, "the Italian 'Photos to check' caption is blank")
            check(label != english_captions[0], "'Photos to check' is drawn the same in Italian as in English")
            check(button != english_captions[1], "the Start button is drawn the same in Italian as in English")
        check(not visible_windows(BOX_TITLE), "a message box appeared at start-up")

        # The report speaks the window's language: its own words, the legend and what it covers.
        _, _, report = scan_and_read_report(session, origin)
        italian = catalogue(source, "it")
        check_page_texts(report, ['<html lang="it">', f"<title>{italian['Quillmark - award results']}</title>",
                                  f"<h1>{italian['Award results']}</h1>", f"<th>{italian['Photo']}</th>",
                                  f"<th>{italian['Awards per group (required / second chance / last chance)']}</th>",
                                  f'<img alt="" src="green.gif"> {italian["Passed"]}</span>',
                                  f'<img alt="" src="red.gif"> {italian["Forget it"]}</span>',
                                  f'content: "{italian["Totals per group"]}";', "  Scritto da Quillmark."])
        for english in ("Award results", "Totals per group", "Written by Quillmark", "> Passed<", "User ID"):
            check(english not in report, f"the Italian report still says {english!r}")
        coverage = coverage_block(report)
        scan_of = re.escape(italian["Scan of %s"]).replace("%s", r"\d{4}-\d\d-\d\d \d\d:\d\d")
        positions = re.escape(italian["Photos %s to %s of %s"]).replace("%s", "1", 1).replace("%s", "10", 1) \
            .replace("%s", "150", 1)
        check(len(coverage) == 3 and coverage[0] == italian["User ID: %s"].replace("%s", DEMO_USER) and
              re.fullmatch(scan_of, coverage[1]) and re.fullmatch(positions + r"( \u2014 \d+ senza premi)?", coverage[2]),
              f"the Italian report says it covers {coverage}")
        check(re.search(r" = \d+ " + re.escape(italian["Awards"]) + " / \\d+ " + re.escape(italian["photos"]) +
                        "<br>", report), "the Italian report's totals are not in Italian")
        if accessibility:
            wait_for(lambda: accessibility.status() == italian["Done"], 10, f"the status text {italian['Done']!r}")
        session.close(window)
    except Exception:
        print(session.terminal_text(), file=sys.stderr)
        raise
    finally:
        session.kill()


def run_test_under_x(work_prefix, missing_note, body, passed):
    """body(work, accessibility) in a fresh work folder, with the accessibility bus when it can be
    had (else missing_note is printed and it is None); prints passed, or what failed."""
    work = tempfile.mkdtemp(prefix=work_prefix)
    accessibility = None
    try:
        if Accessibility.available():
            accessibility = Accessibility(work)
        else:
            print(f"note: dbus-daemon, gdbus or at-spi-bus-launcher is missing, so {missing_note}")
        body(work, accessibility)
    except Failure as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        return 1
    finally:
        if accessibility:
            accessibility.close()
        shutil.rmtree(work, ignore_errors=True)
    print(passed)
    return 0


def under_x(build, source):
    def body(work, accessibility):
        captions = english_run(build, source, work, accessibility)
        italian_run(build, source, work, accessibility, captions)

    return run_test_under_x("quillmark-e2e-", "the window's texts are compared as pictures only; the status text "
                            "itself is not read", body,
                            "e2e: window, start-up, OAuth sign-in, report, a second run from the store, User.dat, Italian captions and "
                            "report as expected")


def main_under_x(script, usage, tools, under_x):
    """The command line of a test under X: `script BUILD_FOLDER SOURCE_FOLDER` starts itself again
    under xvfb-run, where under_x(build, source) runs; 77 (skipped) when one of tools is missing."""
    if len(sys.argv) < 3:
        print(usage, file=sys.stderr)
        return 2
    build, source = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    if sys.argv[3:] == [UNDER_X]:
        return under_x(build, source)
    missing = [tool for tool in tools if not shutil.which(tool)]
    if missing:
        print(f"SKIPPED: {', '.join(missing)} not found (scripts/setup.sh installs them)")
        return SKIPPED
    server = f"-screen 0 {SCREEN[0]}x{SCREEN[1]}x24 -nolisten tcp"
    inner = subprocess.Popen(["xvfb-run", "-a", "-s", server, sys.executable, os.path.abspath(script),
                              build, source, UNDER_X], start_new_session=True)
    try:
        return inner.wait(timeout=200)
    except subprocess.TimeoutExpired:
        os.killpg(inner.pid, signal.SIGKILL)
        inner.wait(timeout=10)
        print("FAILED: the test did not end within 200 s", file=sys.stderr)
        return 1


def main():
    return main_under_x(__file__, __doc__, ("xvfb-run", "xdotool", "import"), under_x)


if __name__ == "__main__":
    sys.exit(main())
