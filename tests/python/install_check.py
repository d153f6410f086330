"""The package acip as users install it, run by ctest.

  install_check.py wheel SOURCE VERSION BUILD_DIR
      builds the wheel offline with the interpreter running this script
      (CMake building in BUILD_DIR, kept for the next run), installs it into
      a fresh virtual environment and uses it there.
  install_check.py cmake-install BUILD VERSION
      runs `cmake --install BUILD --component python` into a scratch prefix,
      checks that it says what to put on PYTHONPATH, and uses the package so.

Exits 77 (a skip) only when this Python cannot make a virtual environment.
"""

import os
import pathlib
import re
import subprocess
import sys
import tempfile

SKIP = 77

# Run inside the installed package's interpreter, from an empty folder with no
# table folder set: the package must find its own tables.
USE = r"""
import importlib.metadata, pathlib, sys, warnings
import acip
version, prefix = sys.argv[1], pathlib.Path(sys.argv[2]).resolve()
package = pathlib.Path(acip.__file__).parent
assert package.resolve().is_relative_to(prefix), (package, prefix)
assert importlib.metadata.version("acip") == version, importlib.metadata.version("acip")
assert acip.__version__ == version, acip.__version__
for name in ("py.typed", "__init__.pyi"):
    assert (package / name).is_file(), name
assert acip.convert("BKRA SHIS") == "\u0f56\u0f40\u0fb2\u0f0b\u0f64\u0f72\u0f66"
with warnings.catch_warnings():
    warnings.simplefilter("error")  # a table not found would be a RuntimeWarning
    found = acip.convert("BKRA SHIS", to="ltibetan-rtf")
assert found == acip.convert("BKRA SHIS", to="ltibetan-rtf", tables=package / "tables")
print("acip", acip.__version__, "from", package)
"""


# Type-checked against the installed package: mypy must find its types
# (PEP 561: py.typed and the stub) and hold them to what the calls return.
TYPED = """
import io
import pathlib
import acip

text: str = acip.convert("KA")
rtf: bytes = acip.convert("KA", to="unicode-rtf")
document, found = acip.convert("KA", warnings=True)
first: acip.ConversionWarning = found[0]
line: int = first.line
html: acip.Format = acip.get_format("htm")
out = io.BytesIO()
same: io.BytesIO = acip.convert_file("a.acp", output=out)
where = acip.convert_file(pathlib.Path("a.acp"), output="a.tei", on_progress=lambda d, t: None)
"""
MISTYPED = """
import acip

wrong: bytes = acip.convert("KA")
"""


def type_check(python, env):
    """mypy over TYPED and MISTYPED for the interpreter python; False when
    mypy is missing."""
    if subprocess.run([sys.executable, "-m", "mypy", "--version"], capture_output=True).returncode:
        print("mypy is missing (Debian's python3-mypy): no type check")
        return False
    with tempfile.TemporaryDirectory() as folder:
        for name, text in (("typed.py", TYPED), ("mistyped.py", MISTYPED)):
            pathlib.Path(folder, name).write_text(text)
        command = [sys.executable, "-m", "mypy", "--strict", "--no-incremental",
                   "--python-executable", str(python)]
        run(command + ["typed.py"], cwd=folder, env=env)
        wrong = subprocess.run(command + ["mistyped.py"], cwd=folder, env=env,
                               capture_output=True, text=True)
        print(wrong.stdout)
        assert wrong.returncode == 1 and "Incompatible types" in wrong.stdout, wrong.stdout
    return True


def run(command, **kwargs):
    print("+", " ".join(str(c) for c in command), flush=True)
    return subprocess.run([str(c) for c in command], check=True, **kwargs)


def clean_env():
    env = dict(os.environ)
    for name in ("PYTHONPATH", "ACIP_TABLES", "PYTHONHOME", "VIRTUAL_ENV"):
        env.pop(name, None)
    return env


def use(python, version, prefix, env):
    with tempfile.TemporaryDirectory() as empty:
        run([python, "-c", USE, version, prefix], cwd=empty, env=env)


def wheel(source, version, build_dir):
    env = clean_env()
    # A few compile jobs, so the tests running beside it keep their pace.
    cores = len(os.sched_getaffinity(0)) if hasattr(os, "sched_getaffinity") else os.cpu_count()
    env.setdefault("CMAKE_BUILD_PARALLEL_LEVEL", str(max(1, min(4, cores or 1))))
    with tempfile.TemporaryDirectory(prefix="acip-wheel-test.") as scratch:
        scratch = pathlib.Path(scratch)
        made = subprocess.run(
            [sys.executable, "-m", "venv", scratch / "venv"], capture_output=True, text=True
        )
        if made.returncode != 0:
            print(f"skipped: {sys.executable} cannot make a virtual environment "
                  f"(Debian's python3-venv is missing?):\n{made.stderr}")
            return SKIP
        venv_python = scratch / "venv" / "bin" / "python"
        run(
            [
                sys.executable, "-m", "pip", "wheel", "--no-build-isolation", "--no-deps",
                "--no-index", "--wheel-dir", scratch / "wheels",
                "--config-settings", f"build-dir={build_dir}", source,
            ],
            env=env,
        )
        wheels = list((scratch / "wheels").glob("acip-*.whl"))
        assert len(wheels) == 1, wheels
        run([venv_python, "-m", "pip", "install", "--no-index", "--no-deps", wheels[0]], env=env)
        use(venv_python, version, scratch / "venv", env)
        type_check(venv_python, env)
    return 0


def cmake_install(build, version):
    env = clean_env()
    with tempfile.TemporaryDirectory(prefix="acip-install-test.") as prefix:
        done = run(
            ["cmake", "--install", build, "--component", "python", "--prefix", prefix],
            env=env, capture_output=True, text=True,
        )
        print(done.stdout)
        said = re.search(r"PYTHONPATH=(\S+) to import acip", done.stdout)
        assert said, "the install does not say what to put on PYTHONPATH"
        assert re.search(r"package acip is in " + re.escape(prefix), done.stdout), done.stdout
        python = sys.executable
        env["PYTHONPATH"] = said.group(1)
        use(python, version, prefix, env)
    return 0


if __name__ == "__main__":
    what = sys.argv[1]
    if what == "wheel":
        sys.exit(wheel(sys.argv[2], sys.argv[3], sys.argv[4]))
    sys.exit(cmake_install(sys.argv[2], sys.argv[3]))
