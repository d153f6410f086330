"""The Python module acip against acip2rtf and its documented behaviour.

Run by ctest with PYTHONPATH at the built module, ACIP2RTF at the program and
ACIP_EXAMPLES at the examples folder.
"""

import ast
import doctest
import errno
import os
import pathlib
import pydoc
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import warnings

import acip

ACIP2RTF = os.environ["ACIP2RTF"]
EXAMPLES = pathlib.Path(os.environ["ACIP_EXAMPLES"])
STUB = pathlib.Path(os.environ.get("ACIP_STUB", pathlib.Path(acip.__file__).with_name("__init__.pyi")))
TABLES = ("Prefix.txt", "Sanskrit.txt", "Xtras.txt", "Suffix.txt")
LAMA = (EXAMPLES / "lama.acp").read_bytes()

# Doubtful and wrong spots of several kinds over several lines, ASCII only, so
# that acip2rtf's -W lines can be written from the module's warnings.
SPOTS = b"TO9 KA?\n\nBDAG DMIGS\tKA\x01\n[open\n"


def run_acip2rtf(*args, data):
    """acip2rtf's document and standard error for data given as a file."""
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "in.acp")
        with open(path, "wb") as f:
            f.write(data)
        done = subprocess.run(
            [ACIP2RTF, "-q", *args, "-o", "-", path], capture_output=True, check=True
        )
        return done.stdout, done.stderr.decode().replace(path, "FILE")


def cli_line(w):
    """A warning written as acip2rtf -W writes it."""
    text = "".join(c if " " <= c < "\x7f" else "\\x%02X" % ord(c) for c in w.text)
    quoted = f" '{text}'" if w.text else ""
    return f"FILE:{w.line}:{w.column}: {w.level}: {w.message}{quoted}"


class TempFolder(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)
        self.dir = pathlib.Path(self.folder.name)

    def write(self, name, data):
        path = self.dir / name
        path.write_bytes(data)
        return path


class ConvertTest(unittest.TestCase):
    def test_bkra_shis(self):
        self.assertEqual(acip.convert("BKRA SHIS"), "བཀྲ་ཤིས")
        self.assertEqual(acip.convert(b"BKRA SHIS\n"), "བཀྲ་ཤིས་\n")

    def test_every_format_as_acip2rtf_writes_it(self):
        cases = [(fmt, {}, []) for fmt in acip.FORMATS]
        tei = next(f for f in acip.FORMATS if f.name == "tei")
        cases.append((tei, {"title": "Lam rim"}, ["--title", "Lam rim"]))
        for fmt, kwargs, options in cases:
            with self.subTest(fmt.name, **kwargs):
                expected, _ = run_acip2rtf(
                    "--to", fmt.name, "-T", str(EXAMPLES), *options, data=LAMA
                )
                document = acip.convert(LAMA, to=fmt.name, tables=EXAMPLES, name="in.acp", **kwargs)
                self.assertIsInstance(document, bytes if fmt.binary else str)
                if not fmt.binary:
                    document = document.encode()
                self.assertEqual(document, expected)

    def test_input_types_give_the_same_document(self):
        # A str is its UTF-8: bytes past ASCII are warned of and dropped, as in a
        # file, a run of them as one spot.
        text = "KA\u0f40KA BKRA SHIS\n"
        expected = acip.convert(text.encode(), warnings=True, from_="acip")
        for given in (text, text.encode(), bytearray(text.encode()), memoryview(text.encode())):
            with self.subTest(type(given).__name__):
                self.assertEqual(acip.convert(given, warnings=True, from_="acip"), expected)
        _, found = expected
        self.assertEqual(
            [(w.column, w.length, w.text) for w in found],
            [(3, 3, "\u0f40")],
        )
        # A str decoded with surrogateescape converts as the bytes it came from.
        raw = b"KA\xe0KA"
        self.assertEqual(
            acip.convert(raw.decode("utf-8", "surrogateescape"), warnings=True),
            acip.convert(raw, warnings=True),
        )

    def test_every_input_format_reads_into_the_same_document(self):
        self.assertEqual([f.name for f in acip.INPUT_FORMATS], ["acip", "ewts", "unicode"])
        unicode = acip.convert("BKRA SHIS,")
        self.assertEqual(acip.convert("bkra shis/", from_="ewts"), unicode)
        self.assertEqual(acip.convert("bkra shis/", name="a.wylie"), unicode)  # guessed by name
        self.assertEqual(acip.convert(unicode, to="acip"), "BKRA SHIS,")  # guessed: Unicode
        self.assertEqual(acip.convert(unicode.encode(), to="ewts", from_="UNICODE"), "bkra shis/")
        _, found = acip.convert("\u0f72", from_="unicode", warnings=True)
        self.assertEqual([w.message for w in found], ["sign with no letter before it"])
        with self.assertRaises(ValueError):
            acip.convert("KA", from_="wylie")
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "a.ewts")
            with open(path, "w") as f:
                f.write("bkra shis/")
            self.assertEqual(acip.convert_file(path, to="text"), path + ".txt")
            with open(path + ".txt", encoding="utf-8") as f:
                self.assertEqual(f.read(), unicode)

    def test_format_names_as_acip2rtf_takes_them(self):
        self.assertEqual(acip.convert("KA", to="TXT"), acip.convert("KA", to="text"))
        self.assertEqual(acip.convert("KA", to="htm"), acip.convert("KA", to="html"))

    def test_empty_input(self):
        self.assertEqual(acip.convert(""), "")
        self.assertEqual(acip.convert(b"", warnings=True), ("", []))
        self.assertTrue(acip.convert(b"", to="unicode-rtf").startswith(b"{\\rtf1"))

    def test_errors(self):
        cases = [
            ("unknown format", dict(text="KA", to="pdf"), ValueError),
            ("not text", dict(text=12), TypeError),
            ("not a format name", dict(text="KA", to=None), TypeError),
            ("warnings neither bool nor 'all'", dict(text="KA", warnings="some"), ValueError),
            ("a lone surrogate", dict(text="KA\ud800"), UnicodeEncodeError),
        ]
        for name, kwargs, error in cases:
            with self.subTest(name), self.assertRaises(error):
                acip.convert(**kwargs)
        with self.assertRaises(ValueError) as raised:
            acip.convert("KA", to="pdf")
        for fmt in acip.FORMATS:
            self.assertIn(fmt.name, str(raised.exception))


class LargeDocumentTest(unittest.TestCase):
    def test_as_acip2rtf_writes_them(self):
        # Several MB: the writers hand the document on in blocks, which cut characters.
        text = LAMA * 300 + b"TO9 [comment]\r\n" + LAMA * 300
        for fmt in acip.FORMATS:
            with self.subTest(fmt.name):
                expected, _ = run_acip2rtf("--to", fmt.name, "-T", str(EXAMPLES), data=text)
                document = acip.convert(text, to=fmt.name, tables=EXAMPLES, name="in.acp")
                if not fmt.binary:
                    self.assertEqual(type(document), str)
                    document = document.encode()
                self.assertEqual(document, expected)

    def test_text_decoded_in_blocks(self):
        # As Python decodes it, wherever the blocks are cut, or the same error.
        tibetan = "བཀྲ་ཤིས་ ".encode()
        cases = {
            "ascii": b"KA KHA\n" * 50,
            "ascii, then past it": b"KA KHA\n" * 50 + tibetan * 20,
            "tibetan": tibetan * 40,
            "two-byte": "é ü ".encode() * 30,
            "past the BMP": tibetan * 5 + "\U0001F600".encode() + tibetan * 5,
            "not UTF-8": tibetan * 5 + b"\xff" + tibetan,
            "lone continuation": tibetan + b"\x80" + tibetan,
            "overlong": tibetan + b"\xe0\x80\xaf" + tibetan,
            "surrogate": tibetan + b"\xed\xa0\x80" + tibetan,
            "cut at the end": tibetan * 3 + tibetan[:2],
            "empty": b"",
        }
        for name, data in cases.items():
            for block in (1, 2, 3, 5, 64, 1 << 20):
                with self.subTest(name, block=block):
                    try:
                        expected = data.decode("utf-8")
                    except UnicodeDecodeError as error:
                        with self.assertRaises(UnicodeDecodeError) as raised:
                            acip._acip.decode_utf8(data, block)
                        self.assertEqual(raised.exception.start, error.start)
                        continue
                    decoded = acip._acip.decode_utf8(data, block)
                    self.assertEqual(decoded, expected)
                    # The narrowest kind, as Python makes it: equal strings hash alike.
                    self.assertEqual(hash(decoded), hash(expected))
                    self.assertEqual(sys.getsizeof(decoded), sys.getsizeof(expected))


class WarningsTest(unittest.TestCase):
    def test_fields(self):
        document, found = acip.convert("KA\nKA TO9", warnings=True)
        self.assertEqual(document, acip.convert("KA\nKA TO9"))
        self.assertEqual(
            found,
            [acip.ConversionWarning(2, 6, 1, "warning", "digit inside a syllable", "TO9")],
        )
        self.assertEqual(found[0]._fields, ("line", "column", "length", "level", "message", "text"))

    def test_as_acip2rtf_lists_them(self):
        for fmt in acip.FORMATS:
            for level, option in ((True, "-W"), ("all", "--warn=all")):
                with self.subTest(fmt.name, option=option):
                    _, stderr = run_acip2rtf(
                        option, "--to", fmt.name, "-T", str(EXAMPLES), data=SPOTS
                    )
                    _, found = acip.convert(
                        SPOTS, to=fmt.name, tables=EXAMPLES, warnings=level
                    )
                    self.assertTrue(found)
                    self.assertEqual([cli_line(w) for w in found], stderr.splitlines())

    def test_notes_only_with_all(self):
        _, found = acip.convert("BDAG", warnings=True)
        self.assertEqual(found, [])
        _, found = acip.convert("BDAG", warnings="all")
        self.assertEqual([w.level for w in found], ["note"])

    def test_missing_tables_warn(self):
        with tempfile.TemporaryDirectory() as empty:
            with warnings.catch_warnings(record=True) as caught:
                warnings.simplefilter("always")
                document = acip.convert("KA", to="ltibetan-rtf", tables=empty)
            self.assertTrue(document.startswith(b"{\\rtf1"))
            self.assertEqual(
                [str(c.message) for c in caught],
                [
                    f'no table file "{os.path.join(empty, t)}"; its clusters fall back to Latin'
                    for t in TABLES
                ],
            )
            self.assertTrue(all(c.category is RuntimeWarning for c in caught))
            with warnings.catch_warnings():
                warnings.simplefilter("error")
                with self.assertRaises(RuntimeWarning):
                    acip.convert("KA", to="ltibetan-rtf", tables=empty)
            with warnings.catch_warnings():
                warnings.simplefilter("error")
                acip.convert("KA", to="text", tables=empty)  # the Unicode formats read no tables


class TableFolderTest(TempFolder):
    """tables=None searches as acip2rtf does: $ACIP_TABLES, then the current directory."""

    def setUp(self):
        super().setUp()
        cwd = os.getcwd()
        os.chdir(self.dir)
        self.addCleanup(os.chdir, cwd)
        saved = os.environ.pop("ACIP_TABLES", None)
        if saved is not None:
            self.addCleanup(os.environ.__setitem__, "ACIP_TABLES", saved)
        self.addCleanup(os.environ.pop, "ACIP_TABLES", None)
        self.expected = acip.convert(LAMA, to="ltibetan-rtf", tables=EXAMPLES)

    def converted(self):
        with warnings.catch_warnings(record=True) as caught:
            warnings.simplefilter("always")
            document = acip.convert(LAMA, to="ltibetan-rtf")
        return document, [str(c.message) for c in caught]

    def test_environment(self):
        os.environ["ACIP_TABLES"] = str(EXAMPLES)
        self.assertEqual(self.converted(), (self.expected, []))

    def test_current_directory(self):
        for name in TABLES:
            self.write(name, (EXAMPLES / name).read_bytes())
        os.environ["ACIP_TABLES"] = ""
        self.assertEqual(self.converted(), (self.expected, []))

    def test_none_found(self):
        document, messages = self.converted()
        self.assertNotEqual(document, self.expected)
        self.assertEqual(
            messages,
            [f'no table file "{t}"; its clusters fall back to Latin' for t in TABLES],
        )


class ConvertFileTest(TempFolder):
    def test_default_output_names_and_documents(self):
        for name in ("lama.acp", "two words.acp", "noextension"):
            path = self.write(name, LAMA)
            for fmt in acip.FORMATS:
                with self.subTest(name, format=fmt.name):
                    output = acip.convert_file(path, to=fmt.name, tables=EXAMPLES)
                    self.assertEqual(output, pathlib.Path(str(path) + fmt.extension))
                    expected = acip.convert(LAMA, to=fmt.name, tables=EXAMPLES, name=str(path))
                    if not fmt.binary:
                        expected = expected.encode()
                    self.assertEqual(pathlib.Path(output).read_bytes(), expected)

    def test_output_given(self):
        path = self.write("a.acp", b"BKRA SHIS\n")
        for given in (str(self.dir / "out.txt"), self.dir / "out.txt", os.fsencode(self.dir / "out.txt")):
            with self.subTest(type(given).__name__):
                output = acip.convert_file(os.fsencode(path), output=given)
                # A path comes back as the kind it was given: os.PathLike as a Path.
                if isinstance(given, os.PathLike):
                    self.assertEqual(output, self.dir / "out.txt")
                else:
                    self.assertEqual(output, str(self.dir / "out.txt"))
                self.assertEqual((self.dir / "out.txt").read_text(), "བཀྲ་ཤིས་\n")
        self.assertEqual(
            acip.convert_file(path, output=self.dir / "w.txt", warnings=True),
            (self.dir / "w.txt", []),
        )

    def test_warnings(self):
        path = self.write("a.acp", SPOTS)
        output, found = acip.convert_file(path, warnings="all")
        self.assertEqual(output, pathlib.Path(str(path) + ".txt"))
        self.assertEqual(found, acip.convert(SPOTS, warnings="all")[1])

    def test_file_errors(self):
        source = self.write("in.acp", b"KA\n")
        os.link(source, self.dir / "hard.acp")
        os.symlink(source, self.dir / "soft.acp")
        table = self.write("Prefix.txt", b"KA \xa0\n")
        cases = [
            ("missing input", self.dir / "none.acp", None, errno.ENOENT, "none.acp"),
            ("input a folder", self.dir, self.dir / "x.txt", errno.EISDIR, self.dir.name),
            ("output in a missing folder", source, self.dir / "no" / "x.txt", errno.ENOENT, "no/x.txt"),
            # Refusals have no errno.
            ("output the input", source, source, None, "in.acp"),
            ("output the input by ./", source, os.path.join(self.dir, ".", "in.acp"), None, "./in.acp"),
            ("output a hard link", source, self.dir / "hard.acp", None, "hard.acp"),
            ("output a symlink", source, self.dir / "soft.acp", None, "soft.acp"),
            ("output a table", source, table, None, "Prefix.txt"),
        ]
        reasons = {None: ("it is the input file", "it is a table file")}
        for name, path, output, code, file_name in cases:
            with self.subTest(name):
                with self.assertRaises(OSError) as raised:
                    acip.convert_file(path, to="ltibetan-rtf", output=output, tables=self.dir)
                error = raised.exception
                self.assertEqual(error.errno, code)
                if code is None:
                    self.assertIn(error.strerror, reasons[None])
                else:
                    self.assertEqual(error.strerror, os.strerror(code))
                self.assertTrue(str(error.filename).endswith(file_name), error.filename)
                self.assertEqual(source.read_bytes(), b"KA\n")
                self.assertEqual(table.read_bytes(), b"KA \xa0\n")
        self.assertEqual(
            sorted(p.name for p in self.dir.iterdir()),
            ["Prefix.txt", "hard.acp", "in.acp", "soft.acp"],
        )

    def test_not_found_is_file_not_found_error(self):
        with self.assertRaises(FileNotFoundError) as raised:
            acip.convert_file(self.dir / "none.acp")
        self.assertEqual(raised.exception.filename, str(self.dir / "none.acp"))

    def test_failed_run_keeps_earlier_output(self):
        output = self.write("out.txt", b"earlier")
        with self.assertRaises(OSError):
            acip.convert_file(self.dir, output=output)
        self.assertEqual(output.read_bytes(), b"earlier")
        self.assertEqual(sorted(p.name for p in self.dir.iterdir()), ["out.txt"])


class ThreadsTest(unittest.TestCase):
    def test_threads_convert_in_parallel_correctly(self):
        texts = [LAMA * (i + 1) + b"TO%d\n" % i for i in range(8)]
        formats = [f.name for f in acip.FORMATS]
        jobs = [(t, formats[i % len(formats)]) for i, t in enumerate(texts)]
        expected = [acip.convert(t, to=f, tables=EXAMPLES, warnings=True) for t, f in jobs]
        results = [None] * len(jobs)

        def work(i):
            for _ in range(3):
                t, f = jobs[i]
                results[i] = acip.convert(t, to=f, tables=EXAMPLES, warnings=True)
                if results[i] != expected[i]:
                    return

        threads = [threading.Thread(target=work, args=(i,)) for i in range(len(jobs))]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        for i in range(len(jobs)):
            self.assertEqual(results[i], expected[i], jobs[i][1])

    def test_one_document_on_several_threads_as_on_one(self):
        # Over 1 MiB with blank lines: cut into parts; its spots in several.
        block = LAMA + b"\n\n" + SPOTS + b"GA\n\nKA ,\r\n\r\n"
        text = block * (1200000 // len(block) + 1)
        for fmt in ("text", "html", "unicode-rtf", "ewts"):
            with self.subTest(fmt):
                one = acip.convert(text, to=fmt, warnings="all", threads=1)
                for threads in (2, 5, None):
                    self.assertEqual(acip.convert(text, to=fmt, warnings="all", threads=threads),
                                     one, threads)
                self.assertGreater(len(one[1]), 1000)

    def test_a_callback_may_convert_while_its_conversion_goes_on(self):
        # The converter a thread keeps from call to call is not lent twice.
        text = LAMA * 200 + SPOTS
        expected = acip.convert(text, to="html", warnings=True)
        inner = []
        got = acip.convert(text, to="html", warnings=True,
                           on_progress=lambda done, total: inner.append(acip.convert(SPOTS)))
        self.assertEqual(got, expected)
        self.assertGreater(len(inner), 1)
        self.assertEqual(set(inner), {acip.convert(SPOTS)})

    def test_gil_released_while_converting(self):
        # Python code runs in this thread while another converts: it could not
        # if the conversion held the GIL.
        text = LAMA * 4000  # about 5 MB
        started = threading.Event()
        ended = []

        def work():
            started.set()
            acip.convert(text)
            ended.append(time.perf_counter())

        worker = threading.Thread(target=work)
        worker.start()
        started.wait()
        time.sleep(0.005)
        ran = time.perf_counter()
        worker.join()
        self.assertLess(ran, ended[0])


class InterfaceTest(unittest.TestCase):
    def test_stub_matches_module(self):
        tree = ast.parse(STUB.read_text())
        names = set()
        for node in tree.body:
            if isinstance(node, (ast.FunctionDef, ast.ClassDef)):
                names.add(node.name)
            elif isinstance(node, ast.AnnAssign):
                names.add(node.target.id)
            elif isinstance(node, ast.Assign):
                names.update(t.id for t in node.targets)
        public = {n for n in names if not n.startswith("_") or n == "__version__"}
        module = {n for n in dir(acip) if not n.startswith("_")} | {"__version__"}
        self.assertEqual(public, module)
        fields = {
            node.name: tuple(s.target.id for s in node.body if isinstance(s, ast.AnnAssign))
            for node in tree.body
            if isinstance(node, ast.ClassDef)
        }
        self.assertEqual(fields["ConversionWarning"], acip.ConversionWarning._fields)
        self.assertEqual(fields["Format"], acip.Format._fields)
        # The format names the stub types: the RTF ones give bytes, the others str.
        literals = {}
        for node in tree.body:
            if isinstance(node, ast.Assign) and node.targets[0].id.endswith("Format"):
                elements = node.value.slice.elts
                literals[node.targets[0].id] = {e.value for e in elements}
        binary = {f.name for f in acip.FORMATS if f.binary}
        text = {f.name for f in acip.FORMATS if not f.binary}
        self.assertEqual(literals["_RtfFormat"], binary)
        self.assertLessEqual(literals["_TextFormat"], text)

    def test_examples_in_help_are_true(self):
        with tempfile.TemporaryDirectory() as folder:
            (pathlib.Path(folder) / "lama.acp").write_bytes(LAMA)
            cwd = os.getcwd()
            os.chdir(folder)
            try:
                result = doctest.testmod(acip, optionflags=doctest.ELLIPSIS)
            finally:
                os.chdir(cwd)
            self.assertTrue((pathlib.Path(folder) / "lama.acp.html").is_file())
        self.assertGreater(result.attempted, 3)
        self.assertEqual(result.failed, 0)

    def test_help_lists_every_format(self):
        page = pydoc.render_doc(acip, renderer=pydoc.plaintext)
        for word in ("convert(text, to='text'", "convert_file(path", "ConversionWarning(line", "errno"):
            self.assertIn(word, page)
        for fmt in acip.FORMATS:
            self.assertIn(f"{fmt.name} ({fmt.extension}", page)
        self.assertEqual(acip.FORMATS[0].name, "ltibetan-rtf")


if __name__ == "__main__":
    unittest.main()
