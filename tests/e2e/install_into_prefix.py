#!/usr/bin/env python3
"""cmake --install into a temporary prefix, as README shows it, then the installed program as
the desktop's menu starts it: its own files under <prefix>/share/quillmark, a valid desktop entry
and an icon; its data folder made on the first start under $XDG_DATA_HOME/Quillmark (by default
~/.local/share/Quillmark) from the sample GroupInfo.txt, kept as the user left it on later starts;
and nothing written beside the program.

    install_into_prefix.py BUILD_FOLDER SOURCE_FOLDER

The program runs under a real X server; the window's status text, which says how many groups the
program read, is read through AT-SPI as in e2e_demo.py, when that is installed.
Exits 77 (skipped) when xvfb-run or xdotool is missing. Every wait is bounded.
"""
import os
import shutil
import signal
import stat
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_demo import (MAIN_TITLE, check, group_names, main_under_x, run_test_under_x, visible_windows,  # noqa: E402
                      wait_for, xdotool)

ONE_GROUP = "[Only Group]\nAWARD\n\n1\n-\n-\n"


def files_under(folder):
    return sorted(os.path.relpath(os.path.join(top, name), folder)
                  for top, _, names in os.walk(folder) for name in names)


def install(build, prefix):
    # The build's list of what was installed tells the user what to remove: it stays the user's.
    manifest = os.path.join(build, "install_manifest.txt")
    kept = None
    if os.path.exists(manifest):
        with open(manifest, "rb") as listed:
            kept = listed.read()
    try:
        done = subprocess.run(["cmake", "--install", build, "--prefix", prefix], capture_output=True, text=True,
                              timeout=120)
    finally:
        if kept is None:
            if os.path.exists(manifest):
                os.remove(manifest)
        else:
            with open(manifest, "wb") as listed:
                listed.write(kept)
    check(done.returncode == 0, f"cmake --install failed:\n{done.stdout}{done.stderr}")


def check_installed(prefix, source):
    installed = files_under(prefix)
    expected = ["bin/Quillmark", "share/applications/quillmark.desktop", "share/quillmark/GroupInfo.txt",
                "share/quillmark/html/header.html", "share/quillmark/html/footer.html",
                "share/quillmark/html/green.gif", "share/quillmark/locale/it/LC_MESSAGES/default.mo",
                "share/icons/hicolor/48x48/apps/quillmark.png", "share/icons/hicolor/256x256/apps/quillmark.png"]
    for name in expected:
        check(name in installed, f"{name} was not installed; the prefix holds {installed}")
    check(not any(name.endswith(("User.dat", "results.html", "quillmark-standin")) for name in installed),
          f"the prefix holds what the program does not ship: {installed}")
    with open(os.path.join(source, "data", "GroupInfo.txt"), "rb") as sample, \
            open(os.path.join(prefix, "share", "quillmark", "GroupInfo.txt"), "rb") as shipped:
        check(sample.read() == shipped.read(), "the installed GroupInfo.txt is not the sample")

    entry = os.path.join(prefix, "share", "applications", "quillmark.desktop")
    if shutil.which("desktop-file-validate"):
        done = subprocess.run(["desktop-file-validate", entry], capture_output=True, text=True, timeout=30)
        check(done.returncode == 0 and not done.stdout.strip(), f"the desktop entry is not valid: {done.stdout}")
    else:
        print("note: desktop-file-validate is missing (scripts/setup.sh installs it); the entry is not validated")
    with open(entry, encoding="utf-8") as text:
        lines = text.read().splitlines()
    program = os.path.join(prefix, "bin", "Quillmark")
    check(f'Exec="{program}"' in lines, f"Exec does not start {program}: {lines}")
    check("Icon=quillmark" in lines, "the entry names no icon of the theme")


class Start:
    """One start of the installed program, from another folder, as the menu starts it."""

    def __init__(self, program, work, environment):
        self.process = subprocess.Popen([program], cwd=work, env=environment, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL, start_new_session=True)
        self.window = wait_for(lambda: visible_windows(MAIN_TITLE), 30, "the installed program's window")[0]

    def close(self):
        xdotool("windowkill", self.window)
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait(timeout=10)


def run_installed(prefix, source, work, accessibility):
    program = os.path.join(prefix, "bin", "Quillmark")
    home = os.path.join(work, "home")
    os.makedirs(home)
    environment = {name: value for name, value in os.environ.items()
                   if not name.startswith(("QUILLMARK_", "XDG_DATA_HOME", "LC_", "LANGUAGE"))}
    environment.update(HOME=home, LANG="C.UTF-8", QT_QPA_PLATFORM="xcb",
                       **(accessibility.environment if accessibility else {}))
    before = files_under(prefix)

    def expect(data, groups, environment):
        start = Start(program, work, environment)
        try:
            if accessibility:
                expected = f"The list contains {groups} groups"
                wait_for(lambda: accessibility.status() == expected, 15, f"the status text {expected!r}")
            for name in ("GroupInfo.txt", "html/header.html", "html/footer.html", "html/red.gif"):
                check(os.path.isfile(os.path.join(data, name)), f"{name} is not in the data folder {data}")
            mode = stat.S_IMODE(os.stat(data).st_mode)
            check(mode == 0o700, f"the data folder has mode {oct(mode)}, not 0700")
        finally:
            start.close()

    # First start: the data folder is made under ~/.local/share from the sample.
    default = os.path.join(home, ".local", "share", "Quillmark")
    expect(default, len(group_names(source)), environment)
    with open(os.path.join(source, "data", "GroupInfo.txt"), "rb") as sample, \
            open(os.path.join(default, "GroupInfo.txt"), "rb") as copied:
        check(sample.read() == copied.read(), "the data folder's GroupInfo.txt is not the sample")

    # The user's own groups stay on the next start.
    with open(os.path.join(default, "GroupInfo.txt"), "w") as edited:
        edited.write(ONE_GROUP)
    expect(default, 1, environment)
    with open(os.path.join(default, "GroupInfo.txt")) as kept:
        check(kept.read() == ONE_GROUP, "a later start replaced the user's GroupInfo.txt")

    # XDG_DATA_HOME names the user's data directory.
    xdg = os.path.join(work, "xdg")
    expect(os.path.join(xdg, "Quillmark"), len(group_names(source)), {**environment, "XDG_DATA_HOME": xdg})

    check(files_under(prefix) == before, f"the program wrote beside itself: {set(files_under(prefix)) - set(before)}")


def under_x(build, source):
    def body(work, accessibility):
        # A blank in the prefix: the desktop entry's Exec quotes the path.
        prefix = os.path.join(work, "a prefix")
        install(build, prefix)
        check_installed(prefix, source)
        run_installed(prefix, source, work, accessibility)

    return run_test_under_x("quillmark-install-", "the status text is not read", body,
                            "install: files, desktop entry, icon and the installed program's data folder as expected")


def main():
    return main_under_x(__file__, __doc__, ("xvfb-run", "xdotool"), under_x)


if __name__ == "__main__":
    sys.exit(main())
