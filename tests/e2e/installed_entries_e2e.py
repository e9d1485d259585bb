#!/usr/bin/python3
"""What `cmake --install` puts on the system for desktops and software centres passes their validators.

Installs the build into a temporary prefix, then runs desktop-file-validate on the application entry
and appstreamcli on the AppStream file and the whole tree (which also
checks that the entry it names is installed beside it). Skipped (exit code 77) when a validator is
missing.

Usage: installed_entries_e2e.py BUILD_DIR
"""

import os
import shutil
import subprocess
import sys
import tempfile

from e2e_support import check


def run(*command):
    result = subprocess.run(command, capture_output=True, text=True, timeout=60)
    # The validators print hints on success too: a hint is as much a fault here as an error.
    output = (result.stdout + result.stderr).strip()
    return result.returncode, output


def main():
    build = sys.argv[1]
    for tool in ("desktop-file-validate", "appstreamcli"):
        if shutil.which(tool) is None:
            print("%s is not installed" % tool)
            return 77
    with tempfile.TemporaryDirectory(prefix="tessaro-install-") as prefix:
        status, output = run("cmake", "--install", build, "--prefix", prefix)
        check(status == 0, "cmake --install: %s" % output)
        entry = os.path.join(prefix, "share", "applications", "tessaro.desktop")
        metainfo = os.path.join(prefix, "share", "metainfo", "org.tessaro.Tessaro.metainfo.xml")
        for path in (entry, metainfo):
            check(os.path.isfile(path), "not installed: %s" % path)

        status, output = run("desktop-file-validate", entry)
        check(status == 0 and output == "", "desktop-file-validate: %s" % output)

        status, output = run("appstreamcli", "validate", "--no-net", "--explain", metainfo)
        check(status == 0 and "Validation was successful" in output, "appstreamcli validate: %s" % output)
        for level in ("E:", "W:", "I:"):
            check(level not in output, "appstreamcli validate reports %s: %s" % (level, output))
        status, output = run("appstreamcli", "validate-tree", "--no-net", prefix)
        check(status == 0 and "W:" not in output and "E:" not in output, "appstreamcli validate-tree: %s" % output)
    print("installed entries validate")
    return 0


if __name__ == "__main__":
    sys.exit(main())
