#!/usr/bin/env python3
"""The cost of the Python module acip beside acip2rtf.

Prints the time of one acip.convert() call on a 1 KB string in each format,
then converts about SIZE MB of ACIP text (the corpus when it lies beside the
checkout, else examples/lama.acp repeated) three ways: acip2rtf, convert_file()
and convert() of the bytes (the document made into str or bytes included),
medians of RUNS runs taken in turn, in /dev/shm when there is one.

    python3 bench/python_bench.py [--build build-release] [--size 100] [--runs 5]
"""

import argparse
import os
import pathlib
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import timeit

ROOT = pathlib.Path(__file__).resolve().parent.parent


def median_times(functions, runs):
    """The median time of each function, run in turn so that load is shared alike."""
    times = [[] for _ in functions]
    for _ in range(runs):
        for function, spent in zip(functions, times):
            start = time.perf_counter()
            function()
            spent.append(time.perf_counter() - start)
    return [statistics.median(t) for t in times]


def source_text(corpus, size):
    """About size bytes, every source file's share repeated alike."""
    if corpus.is_dir():
        files = sorted(p for p in corpus.iterdir() if p.is_file() and p.suffix != ".md")
    else:
        files = [ROOT / "examples" / "lama.acp"]
    texts = [f.read_bytes() for f in files]
    total = sum(len(t) for t in texts)
    unit_size = min(size, 1_000_000)
    unit = b"".join(t[: len(t) * unit_size // total + 1] for t in texts)
    return unit * max(1, size // len(unit))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build-release", help="the build folder")
    parser.add_argument("--size", type=int, default=100, help="MB for the large run")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--formats", default="ltibetan-rtf,text,unicode-rtf,html,tei,ewts")
    parser.add_argument("--corpus", default=str(ROOT.parent / "shared" / "corpus"))
    args = parser.parse_args()

    build = (ROOT / args.build).resolve()
    sys.path.insert(0, str(build / "python"))
    import acip

    acip2rtf = build / "cli" / "acip2rtf"
    tables = ROOT / "examples"
    print(f"acip {acip.__version__} from {acip.__file__}")

    small = source_text(pathlib.Path(args.corpus), 1_000_000)[:1024].decode("ascii", "replace")
    print("one call on a 1 KB str (best of 5 repeats):")
    for fmt in acip.FORMATS:
        calls = 2000
        best = min(
            timeit.repeat(
                lambda: acip.convert(small, to=fmt.name, tables=tables), number=calls, repeat=5
            )
        )
        print(f"  {fmt.name:14} {best / calls * 1e6:8.1f} us")

    scratch = "/dev/shm" if os.access("/dev/shm", os.W_OK) else None
    work = pathlib.Path(tempfile.mkdtemp(prefix="acip-pybench.", dir=scratch))
    try:
        data = source_text(pathlib.Path(args.corpus), args.size * 1_000_000)
        source = work / "in.acp"
        source.write_bytes(data)
        print(f"{len(data) / 1e6:.1f} MB, medians of {args.runs} runs (s):")
        print(f"  {'format':14} {'acip2rtf':>9} {'convert_file':>13} {'ratio':>6} "
              f"{'convert':>8} {'ratio':>6}")
        for name in args.formats.split(","):
            output = work / "out"
            command = [acip2rtf, "-q", "--to", name, "-T", tables, "-o", output, source]
            cli, in_file, in_memory = median_times(
                [
                    lambda: subprocess.run(command, check=True),
                    lambda: acip.convert_file(source, to=name, output=output, tables=tables),
                    lambda: acip.convert(data, to=name, tables=tables),
                ],
                args.runs,
            )
            print(f"  {name:14} {cli:9.3f} {in_file:13.3f} {in_file / cli:5.2f}x "
                  f"{in_memory:8.3f} {in_memory / cli:5.2f}x")
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
