#!/usr/bin/env python3
"""The Debian package as CPack builds it from the build folder: its name, what it holds (the
program, the desktop entry, the icons, the man page made from --help, the shipped data files and
the package's documents, nothing of the tests or the demo service), its Depends worked out from
the program's libraries, the program in it answering --version, and lintian reporting no error.

    check_deb.py BUILD_FOLDER VERSION

Exits 77 (skipped) when dpkg-deb or lintian is missing (scripts/setup.sh installs both).
"""
import gzip
import os
import shutil
import subprocess
import sys
import tempfile


def check(condition, message):
    if not condition:
        print(f"FAIL: {message}")
        sys.exit(1)


def run(command, **options):
    done = subprocess.run(command, capture_output=True, text=True, timeout=600, **options)
    check(done.returncode == 0, f"{' '.join(command)} failed:\n{done.stdout}{done.stderr}")
    return done.stdout


def main():
    build, version = sys.argv[1], sys.argv[2]
    for tool in ("dpkg-deb", "lintian", "cpack"):
        if not shutil.which(tool):
            print(f"skipped: {tool} is missing (scripts/setup.sh installs it)")
            sys.exit(77)
    with tempfile.TemporaryDirectory() as work:
        run(["cpack", "-G", "DEB", "-B", work, "--config", os.path.join(build, "CPackConfig.cmake")], cwd=build)
        name = f"quillmark_{version}_amd64.deb"
        debs = [entry for entry in os.listdir(work) if entry.endswith(".deb")]
        check(debs == [name], f"CPack made {debs}, not {name}")
        deb = os.path.join(work, name)

        listed = run(["dpkg-deb", "-c", deb])
        files = {line.split()[-1].removeprefix(".") for line in listed.splitlines() if not line.startswith("d")}
        expected = ["/usr/bin/Quillmark", "/usr/share/applications/quillmark.desktop",
                    "/usr/share/icons/hicolor/48x48/apps/quillmark.png",
                    "/usr/share/icons/hicolor/256x256/apps/quillmark.png", "/usr/share/man/man1/Quillmark.1.gz",
                    "/usr/share/quillmark/GroupInfo.txt", "/usr/share/quillmark/html/header.html",
                    "/usr/share/quillmark/html/green.gif", "/usr/share/quillmark/locale/it/LC_MESSAGES/default.mo",
                    "/usr/share/doc/quillmark/copyright", "/usr/share/doc/quillmark/changelog.gz"]
        for path in expected:
            check(path in files, f"{path} is not in the package: {sorted(files)}")
        check(not any("standin" in path or "/test" in path or path.endswith(".dat") for path in files),
              f"the package holds what the program does not ship: {sorted(files)}")

        fields = run(["dpkg-deb", "-I", deb])
        control = dict(line.strip().split(": ", 1) for line in fields.splitlines()
                       if ": " in line and line.startswith(" ") and not line.startswith("  "))
        check(control.get("Package") == "quillmark" and control.get("Version") == version
              and control.get("Architecture") == "amd64", f"control fields: {control}")
        depends = control.get("Depends", "")
        for library in ("libqt6widgets6", "libqt6keychain1", "libcurl4", "libsqlite3-0", "libc6"):
            check(library in depends, f"Depends lacks {library}: {depends!r}")

        root = os.path.join(work, "root")
        run(["dpkg-deb", "-x", deb, root])
        with open(os.path.join(root, "usr/share/applications/quillmark.desktop"), encoding="utf-8") as entry:
            check('Exec="/usr/bin/Quillmark"' in entry.read().splitlines(), "the entry does not start /usr/bin/Quillmark")
        with gzip.open(os.path.join(root, "usr/share/man/man1/Quillmark.1.gz"), "rt", encoding="utf-8") as page:
            text = page.read()
        check(".SH NAME" in text and "\\-\\-version" in text and "services/apps/create" in text,
              f"the man page is not the one --help makes:\n{text}")
        program = os.path.join(root, "usr/bin/Quillmark")
        check(run([program, "--version"]) == f"Quillmark {version}\n", "the packaged program's --version")

        # Errors fail the test; warnings and notes are shown only.
        done = subprocess.run(["lintian", "--fail-on", "error", deb], capture_output=True, text=True, timeout=600)
        print(done.stdout + done.stderr)
        check(done.returncode == 0, "lintian reports errors")
    print("ok")


if __name__ == "__main__":
    main()
