"""The build backend of the Python package acip (PEP 517).

Drives the project's CMake build for the interpreter that runs it and packs
what `cmake --install --component python` installs into a wheel. It needs
nothing beyond the standard library, CMake, a C++ compiler, the Python headers
and pybind11, so `pip install .` and `pip wheel .` work offline.

config_settings (pip's --config-settings / -C):
  build-dir   a folder to build in, kept for later builds (default: a
              temporary one)
  build-type  CMake's build type (default: Release)
CMAKE_BUILD_PARALLEL_LEVEL sets the number of compile jobs (default: every
core).
"""

import base64
import hashlib
import io
import os
import pathlib
import re
import subprocess
import sys
import sysconfig
import tarfile
import tempfile
import zipfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
NAME = "acip"
SUMMARY = "Converts Tibetan text written in the ACIP transliteration"
REQUIRES_PYTHON = ">=3.9"
# What an sdist leaves out: builds, benchmark outputs, npm packages, bytecode.
SDIST_SKIP = re.compile(r"^(\.git|build[^/]*|bench/out|.*node_modules|.*\.pyc|.*__pycache__)(/|$)")


def _version():
    text = (ROOT / "CMakeLists.txt").read_text(encoding="utf-8")
    found = re.search(r"project\(\s*\S+\s+VERSION\s+([0-9][0-9.]*)", text)
    if not found:
        raise RuntimeError("no project version in CMakeLists.txt")
    return found.group(1)


def _dist_info():
    return f"{NAME}-{_version()}.dist-info"


def _tag():
    """The wheel's tag for the running interpreter, as pip matches it."""
    impl = sys.implementation.name
    short = {"cpython": "cp", "pypy": "pp"}.get(impl, impl)
    version = f"{short}{sys.version_info.major}{sys.version_info.minor}"
    abi = version + ("d" if hasattr(sys, "gettotalrefcount") else "")
    platform = re.sub(r"[-.]", "_", sysconfig.get_platform())
    return f"{version}-{abi}-{platform}"


def _metadata():
    readme = (ROOT / "README.md").read_text(encoding="utf-8")
    return (
        "Metadata-Version: 2.1\n"
        f"Name: {NAME}\n"
        f"Version: {_version()}\n"
        f"Summary: {SUMMARY}\n"
        "License: MIT\n"
        f"Requires-Python: {REQUIRES_PYTHON}\n"
        "Description-Content-Type: text/markdown\n"
        "\n" + readme
    )


def _wheel_file():
    return (
        "Wheel-Version: 1.0\n"
        "Generator: acip_backend\n"
        "Root-Is-Purelib: false\n"
        f"Tag: {_tag()}\n"
    )


def _run(command):
    print("+", " ".join(str(c) for c in command), flush=True)
    subprocess.run([str(c) for c in command], check=True)


def _build_and_install(build_dir, build_type, stage):
    """Builds the extension into build_dir and installs the package into stage."""
    _run(
        [
            "cmake", "-S", ROOT, "-B", build_dir,
            f"-DCMAKE_BUILD_TYPE={build_type}",
            "-DACIP_BUILD_APP=OFF", "-DACIP_BUILD_TESTS=OFF", "-DACIP_BUILD_BENCH=OFF",
            "-DACIP_BUILD_PYTHON=ON",
            f"-DPython_EXECUTABLE={sys.executable}",
            "-DACIP_PYTHON_INSTALL_DIR=site",
        ]
    )
    jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL") or str(os.cpu_count() or 1)
    _run(["cmake", "--build", build_dir, "--target", "_acip", "-j", jobs])
    env_destdir = os.environ.pop("DESTDIR", None)
    try:
        _run(["cmake", "--install", build_dir, "--component", "python", "--prefix", stage, "--strip"])
    finally:
        if env_destdir is not None:
            os.environ["DESTDIR"] = env_destdir
    return pathlib.Path(stage) / "site"


def _record_line(name, data):
    digest = base64.urlsafe_b64encode(hashlib.sha256(data).digest()).rstrip(b"=").decode()
    return f"{name},sha256={digest},{len(data)}\n"


def _write_wheel(wheel_directory, site):
    wheel_name = f"{NAME}-{_version()}-{_tag()}.whl"
    dist_info = _dist_info()
    files = []
    for path in sorted((site / NAME).rglob("*")):
        if path.is_file():
            files.append((path.relative_to(site).as_posix(), path.read_bytes(), path.stat().st_mode))
    files.append((f"{dist_info}/METADATA", _metadata().encode(), 0o644))
    files.append((f"{dist_info}/WHEEL", _wheel_file().encode(), 0o644))
    files.append((f"{dist_info}/LICENSE", (ROOT / "LICENSE").read_bytes(), 0o644))
    record = "".join(_record_line(name, data) for name, data, _ in files)
    record += f"{dist_info}/RECORD,,\n"
    files.append((f"{dist_info}/RECORD", record.encode(), 0o644))
    target = pathlib.Path(wheel_directory) / wheel_name
    with zipfile.ZipFile(target, "w", compression=zipfile.ZIP_DEFLATED) as wheel:
        for name, data, mode in files:
            info = zipfile.ZipInfo(name, date_time=(1980, 1, 1, 0, 0, 0))
            info.external_attr = (mode & 0o777 | 0o100000) << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            wheel.writestr(info, data)
    return wheel_name


def get_requires_for_build_wheel(config_settings=None):
    return []


def get_requires_for_build_sdist(config_settings=None):
    return []


def prepare_metadata_for_build_wheel(metadata_directory, config_settings=None):
    folder = pathlib.Path(metadata_directory) / _dist_info()
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "METADATA").write_text(_metadata(), encoding="utf-8")
    (folder / "WHEEL").write_text(_wheel_file(), encoding="utf-8")
    return folder.name


def build_wheel(wheel_directory, config_settings=None, metadata_directory=None):
    settings = config_settings or {}
    build_type = settings.get("build-type", "Release")
    with tempfile.TemporaryDirectory(prefix="acip-wheel.") as scratch:
        build_dir = settings.get("build-dir") or os.path.join(scratch, "build")
        site = _build_and_install(os.path.abspath(build_dir), build_type, os.path.join(scratch, "stage"))
        return _write_wheel(wheel_directory, site)


def build_sdist(sdist_directory, config_settings=None):
    base = f"{NAME}-{_version()}"
    target = pathlib.Path(sdist_directory) / f"{base}.tar.gz"
    with tarfile.open(target, "w:gz", format=tarfile.PAX_FORMAT) as sdist:
        for path in sorted(ROOT.rglob("*")):
            relative = path.relative_to(ROOT).as_posix()
            if path.is_dir() or SDIST_SKIP.match(relative):
                continue
            sdist.add(path, arcname=f"{base}/{relative}", recursive=False)
        info = tarfile.TarInfo(f"{base}/PKG-INFO")
        data = _metadata().encode()
        info.size = len(data)
        info.mode = 0o644
        sdist.addfile(info, io.BytesIO(data))
    return target.name

