"""The package acip as a Python caller uses it: names, argument errors, the
output rule, file objects, warnings that scale, progress and Ctrl+C.

Run by ctest as acip_test.py is.
"""

import io
import os
import pathlib
import signal
import stat
import threading
import time
import tracemalloc
import unittest
import warnings

import acip
from acip_test import EXAMPLES, LAMA, SPOTS, TempFolder


def documents_equal(test, got, fmt, text, name=None):
    """got is the document of text in fmt, as convert() makes it."""
    expected = acip.convert(text, to=fmt, tables=EXAMPLES, name=name)
    test.assertEqual(got, expected.encode() if isinstance(expected, str) else expected)


class NamesTest(unittest.TestCase):
    def test_warning_type_does_not_hide_the_builtin(self):
        namespace = {}
        exec("from acip import *", namespace)
        self.assertNotIn("Warning", namespace)
        self.assertIn("ConversionWarning", namespace)
        with self.assertWarns(DeprecationWarning):
            old = acip.Warning
        self.assertIs(old, acip.ConversionWarning)
        _, found = acip.convert("TO9", warnings=True)
        self.assertIsInstance(found[0], acip.ConversionWarning)

    def test_format_lookup(self):
        html = acip.get_format("html")
        self.assertIn(html, acip.FORMATS)
        for name in ("HTML", "htm", "Htm"):
            self.assertIs(acip.get_format(name), html)
        self.assertEqual(acip.get_format("xml").name, "tei")
        self.assertIs(acip.get_format(html), html)
        self.assertEqual(acip.convert("KA", to=html), acip.convert("KA", to="html"))
        with self.assertRaises(ValueError) as raised:
            acip.get_format("pdf")
        for fmt in acip.FORMATS:
            self.assertIn(fmt.name, str(raised.exception))
        for bad in (None, 3, b"html"):
            with self.subTest(bad), self.assertRaises(TypeError):
                acip.get_format(bad)

    def test_version_in_the_metadata_form(self):
        self.assertRegex(acip.__version__, r"^\d+\.\d+\.\d+$")


class ArgumentErrorsTest(TempFolder):
    def test_clear_errors_for_wrong_arguments(self):
        source = self.write("a.acp", b"KA\n")
        a_file = self.write("x.txt", b"")
        cases = [
            ("to None", lambda: acip.convert("KA", to=None), TypeError, "to must be"),
            ("to a number", lambda: acip.convert("KA", to=3), TypeError, "to must be"),
            ("tables a file", lambda: acip.convert("KA", tables=a_file), ValueError, "folder"),
            ("tables missing", lambda: acip.convert("KA", tables=self.dir / "no"), ValueError,
             "folder"),
            ("tables a number", lambda: acip.convert("KA", tables=3), TypeError, "tables"),
            ("name a number", lambda: acip.convert("KA", name=3), TypeError, "name"),
            ("name a surrogate", lambda: acip.convert("KA", name="a\udcff"), ValueError, "name"),
            ("title bytes", lambda: acip.convert("KA", title=b"t"), TypeError, "title"),
            ("title a surrogate", lambda: acip.convert("KA", title="\ud800"), ValueError,
             "title"),
            ("warnings a number", lambda: acip.convert("KA", warnings=2), TypeError, "warnings"),
            ("warnings a word", lambda: acip.convert("KA", warnings="some"), ValueError,
             "warnings"),
            ("on_warning not callable", lambda: acip.convert("KA", on_warning=3), TypeError,
             "on_warning"),
            ("max_warnings negative", lambda: acip.convert("KA", max_warnings=-1), ValueError,
             "max_warnings"),
            ("max_warnings a word", lambda: acip.convert("KA", max_warnings="9"), TypeError,
             "max_warnings"),
            ("threads none", lambda: acip.convert("KA", threads=0), ValueError, "threads"),
            ("threads too many", lambda: acip.convert("KA", threads=1025), ValueError,
             "threads"),
            ("threads a word", lambda: acip.convert("KA", threads="2"), TypeError, "threads"),
            ("threads True", lambda: acip.convert_file(source, threads=True), TypeError,
             "threads"),
            ("text a number", lambda: acip.convert(12), TypeError, "text"),
            ("path a number", lambda: acip.convert_file(12), TypeError, "path"),
            ("title in convert_file", lambda: acip.convert_file(source, title=3), TypeError,
             "title"),
            ("unknown keyword", lambda: acip.convert("KA", output="x"), TypeError, "output"),
            ("file object without output", lambda: acip.convert_file(io.BytesIO(b"KA")),
             ValueError, "output"),
            ("bytes into a text file", lambda: acip.convert_file(
                source, to="unicode-rtf", output=io.StringIO()), TypeError, "binary"),
        ]
        for name, call, error, word in cases:
            with self.subTest(name):
                with self.assertRaises(error) as raised:
                    call()
                message = str(raised.exception)
                self.assertIn(word, message)
                self.assertNotIn("incompatible function arguments", message)
                self.assertNotIn("Unable to cast", message)
        self.assertEqual(sorted(p.name for p in self.dir.iterdir()), ["a.acp", "x.txt"])

    def test_nul_in_a_path_is_refused_before_anything_is_written(self):
        lama = self.write("lama.acp", LAMA)
        other = self.write("other.acp", b"KA\n")
        cases = [
            ("output", dict(path=other, output=str(lama) + "\0.txt")),
            ("output as bytes", dict(path=other, output=os.fsencode(lama) + b"\0.txt")),
            ("input", dict(path=str(lama) + "\0x", output=self.dir / "out.txt")),
            ("tables", dict(path=other, tables=str(self.dir) + "\0x")),
        ]
        for name, kwargs in cases:
            with self.subTest(name), self.assertRaises(ValueError) as raised:
                acip.convert_file(**kwargs)
            self.assertIn("null", str(raised.exception))
        self.assertEqual(lama.read_bytes(), LAMA)
        self.assertEqual(sorted(p.name for p in self.dir.iterdir()), ["lama.acp", "other.acp"])


class OutputRuleTest(TempFolder):
    def test_the_extension_names_the_format(self):
        source = self.write("in.acp", LAMA)
        cases = [
            ("o.txt", "text"), ("o.html", "html"), ("o.HTM", "html"), ("o.tei", "tei"),
            ("o.xml", "tei"), ("o.rtf", "ltibetan-rtf"), ("o.unicode.rtf", "unicode-rtf"),
            ("o.ewts", "ewts"),
        ]
        for name, fmt in cases:
            with self.subTest(name):
                output = acip.convert_file(source, output=self.dir / name, tables=EXAMPLES)
                expected = acip.convert(LAMA, to=fmt, tables=EXAMPLES, name=str(source))
                if isinstance(expected, str):
                    expected = expected.encode()
                self.assertEqual(output.read_bytes(), expected)

    def test_an_extension_no_format_has_needs_to(self):
        source = self.write("in.acp", b"KA\n")
        for name in ("o.pdf", "o.md", "noextension"):
            with self.subTest(name), self.assertRaises(ValueError) as raised:
                acip.convert_file(source, output=self.dir / name)
            self.assertIn("to=", str(raised.exception))
        self.assertEqual(sorted(p.name for p in self.dir.iterdir()), ["in.acp"])
        # to= says the format whatever the name.
        acip.convert_file(source, to="html", output=self.dir / "o.pdf")
        self.assertTrue((self.dir / "o.pdf").read_text().startswith("<!DOCTYPE html>"))


class FileObjectTest(TempFolder):
    def test_inputs_of_every_kind_give_one_document(self):
        path = self.write("in.acp", SPOTS)
        expected = acip.convert(SPOTS, warnings=True)
        readers = {
            "BytesIO": lambda: io.BytesIO(SPOTS),
            "StringIO": lambda: io.StringIO(SPOTS.decode()),
            "binary file": lambda: open(path, "rb"),
            "text file": lambda: open(path, encoding="utf-8", newline=""),
        }
        for name, reader in readers.items():
            with self.subTest(name):
                with reader() as f:
                    self.assertEqual(acip.convert(f, warnings=True), expected)
                with reader() as f:
                    out = io.BytesIO()
                    self.assertIs(acip.convert_file(f, output=out), out)
                    self.assertEqual(out.getvalue(), expected[0].encode())

    def test_outputs_of_every_kind_hold_the_document(self):
        # Large enough that the writers hand it over in blocks that cut characters.
        text = LAMA * 300
        path = self.write("in.acp", text)
        for fmt in acip.FORMATS:
            with self.subTest(fmt.name, out="binary"):
                out = io.BytesIO()
                acip.convert_file(path, to=fmt, output=out, tables=EXAMPLES)
                documents_equal(self, out.getvalue(), fmt.name, text, str(path))
            with self.subTest(fmt.name, out="file"), open(self.dir / "out", "wb") as f:
                acip.convert_file(io.BytesIO(text), to=fmt, output=f, tables=EXAMPLES)
            documents_equal(self, (self.dir / "out").read_bytes(), fmt.name, text)
            if not fmt.binary:
                with self.subTest(fmt.name, out="text"):
                    out = io.StringIO()
                    acip.convert_file(path, to=fmt, output=out, tables=EXAMPLES)
                    documents_equal(self, out.getvalue().encode(), fmt.name, text, str(path))

    def test_an_output_path_is_never_the_input_file_object(self):
        path = self.write("in.acp", b"KA\n")
        table = self.write("Prefix.txt", b"KA \xa0\n")
        for output in (path, table):
            with self.subTest(output.name), open(path, "rb") as f:
                with self.assertRaises(OSError) as raised:
                    acip.convert_file(f, to="text", output=output, tables=self.dir)
                self.assertIsNone(raised.exception.errno)
        self.assertEqual(path.read_bytes(), b"KA\n")
        self.assertEqual(table.read_bytes(), b"KA \xa0\n")

    def test_errors_of_the_file_object_reach_the_caller(self):
        class Broken(io.RawIOBase):
            def readable(self):
                return True

            def readinto(self, buffer):
                raise OSError(5, "the disk is gone")

        with self.assertRaises(OSError) as raised:
            acip.convert(Broken())
        self.assertEqual(raised.exception.strerror, "the disk is gone")
        output = self.dir / "out.txt"
        with self.assertRaises(OSError):
            acip.convert_file(Broken(), output=output)
        self.assertFalse(output.exists())


class GlyphCallsTest(TempFolder):
    """Calls into the glyph format share one engine per thread, each call
    starting afresh: what one call leaves open never reaches the next, and a
    table changed between two calls is read again."""

    def test_a_call_converts_as_it_does_after_any_other(self):
        # Small size and bold left on, a comment left open, a '/' pair open.
        texts = [b"(KA _KHA", b"[KA KH", b"KA /GA", b"KA KHA GA, " * 50, SPOTS]
        first = [acip.convert(t, to="ltibetan-rtf", tables=EXAMPLES) for t in texts]
        for before in texts:
            for text, expected in zip(texts, first):
                with self.subTest(before=before[:10], text=text[:10]):
                    acip.convert(before, to="ltibetan-rtf", tables=EXAMPLES)
                    self.assertEqual(acip.convert(text, to="ltibetan-rtf", tables=EXAMPLES),
                                     expected)

    def test_a_table_changed_between_calls_is_read_again(self):
        old = self.dir / "old"
        new = self.dir / "new"
        for folder, prefix in ((old, b"K a KH b"), (new, b"K c KH b")):
            folder.mkdir()
            (folder / "Prefix.txt").write_bytes(prefix)
            # Old enough for its stamp to prove it unchanged.
            os.utime(folder / "Prefix.txt", (time.time() - 3600, time.time() - 3600))
        text = b"KA KHA, " * 100
        before = acip.convert(text, to="ltibetan-rtf", tables=old)
        expected = acip.convert(text, to="ltibetan-rtf", tables=new)
        self.assertNotEqual(before, expected)
        (old / "Prefix.txt").write_bytes(b"K c KH b")
        os.utime(old / "Prefix.txt", (time.time() - 1800, time.time() - 1800))
        self.assertEqual(acip.convert(text, to="ltibetan-rtf", tables=old), expected)


class WarningsThatScaleTest(TempFolder):
    def test_callback_gets_what_the_list_holds(self):
        for fmt in ("text", "ltibetan-rtf"):
            with self.subTest(fmt):
                document, listed = acip.convert(SPOTS, to=fmt, tables=EXAMPLES, warnings="all")
                given = []
                got = acip.convert(SPOTS, to=fmt, tables=EXAMPLES, warnings="all",
                                   on_warning=given.append)
                self.assertEqual(got, document)
                self.assertEqual(given, listed)
                path = self.write("in.acp", SPOTS)
                given.clear()
                output = acip.convert_file(path, to=fmt, tables=EXAMPLES, on_warning=given.append)
                self.assertEqual(output, pathlib.Path(str(path) + acip.get_format(fmt).extension))
                self.assertEqual(given, acip.convert(SPOTS, to=fmt, tables=EXAMPLES,
                                                     warnings=True)[1])

    def test_a_limit_keeps_the_first_and_says_how_many_more(self):
        text = b"TO9 " * 10
        _, every = acip.convert(text, warnings=True)
        self.assertEqual(len(every), 10)
        for limit in (0, 3, 10, 20):
            with self.subTest(limit), warnings.catch_warnings(record=True) as caught:
                warnings.simplefilter("always")
                _, found = acip.convert(text, warnings=True, max_warnings=limit)
                given = []
                acip.convert(text, on_warning=given.append, max_warnings=limit)
                self.assertEqual(found, every[:limit])
                self.assertEqual(given, every[:limit])
                messages = [str(c.message) for c in caught]
                if limit < 10:
                    self.assertEqual(len(messages), 2)
                    self.assertIn(f"{10 - limit} more warnings", messages[0])
                else:
                    self.assertEqual(messages, [])

    def test_a_callback_holds_no_list(self):
        text = b"TO9 " * 100_000
        count = 0

        def counted(w):
            nonlocal count
            count += 1

        tracemalloc.start()
        try:
            acip.convert(text, on_warning=counted)
            _, peak = tracemalloc.get_traced_memory()
        finally:
            tracemalloc.stop()
        self.assertEqual(count, 100_000)
        # The list of them would take some 20 MB.
        self.assertLess(peak, 4_000_000)

    def test_an_error_in_a_callback_stops_the_run(self):
        path = self.write("in.acp", b"TO9 KA\n" * 50_000)

        def stop(w):
            raise LookupError("enough")

        for call in (lambda: acip.convert(path.read_bytes(), on_warning=stop),
                     lambda: acip.convert_file(path, on_warning=stop),
                     lambda: acip.convert_file(path, on_progress=lambda done, total: stop(None))):
            with self.assertRaises(LookupError):
                call()
        self.assertEqual(sorted(p.name for p in self.dir.iterdir()), ["in.acp"])


class ProgressTest(TempFolder):
    def test_calls_from_start_to_end(self):
        text = LAMA * 200  # about 400 KB
        path = self.write("in.acp", text)
        runs = {
            "memory": (lambda cb: acip.convert(text, on_progress=cb), len(text)),
            "file": (lambda cb: acip.convert_file(path, on_progress=cb), len(text)),
            "file object": (lambda cb: acip.convert(io.BytesIO(text), on_progress=cb), None),
            "glyphs": (lambda cb: acip.convert(text, to="ltibetan-rtf", tables=EXAMPLES,
                                               on_progress=cb), len(text)),
        }
        for name, (run, total) in runs.items():
            with self.subTest(name):
                calls = []
                run(lambda done, all_: calls.append((done, all_)))
                self.assertGreater(len(calls), 3)
                self.assertLess(len(calls), len(text) // 10_000)
                self.assertEqual(calls[-1], (len(text), total))
                self.assertEqual([c[0] for c in calls], sorted({c[0] for c in calls}))
                self.assertEqual({c[1] for c in calls}, {total})


@unittest.skipUnless(hasattr(os, "mkfifo"), "needs a FIFO")
class InterruptTest(TempFolder):
    """Ctrl+C while a conversion reads a slow input: it stops soon, no output."""

    def test_ctrl_c_stops_a_long_conversion(self):
        self.assertIs(signal.getsignal(signal.SIGINT), signal.default_int_handler)
        fifo = self.dir / "slow.acp"
        os.mkfifo(fifo)
        output = self.dir / "out.txt"
        stop = threading.Event()
        sent = []
        block = LAMA * 64  # 128 KB

        def feed():
            with open(fifo, "wb") as f:
                for i in range(400):  # some 20 s unless stopped
                    if stop.is_set():
                        return
                    if i == 4:
                        sent.append(time.monotonic())
                        os.kill(os.getpid(), signal.SIGINT)
                    try:
                        f.write(block)
                        f.flush()
                    except BrokenPipeError:
                        return
                    time.sleep(0.05)

        feeder = threading.Thread(target=feed)
        feeder.start()
        try:
            with self.assertRaises(KeyboardInterrupt):
                acip.convert_file(fifo, output=output)
            stopped = time.monotonic()
        finally:
            stop.set()
            feeder.join()
        # Well before the feed ends, however busy the machine.
        self.assertLess(stopped - sent[0], 5.0)
        self.assertEqual(sorted(p.name for p in self.dir.iterdir()), ["slow.acp"])
        self.assertTrue(stat.S_ISFIFO(os.stat(fifo).st_mode))


class ThreadsTest(unittest.TestCase):
    def test_callbacks_from_another_thread(self):
        given, calls = [], []

        def work():
            acip.convert(SPOTS * 2000, on_warning=given.append, on_progress=lambda d, t: calls.append(d))

        worker = threading.Thread(target=work)
        worker.start()
        worker.join()
        self.assertEqual(given, acip.convert(SPOTS * 2000, warnings=True)[1])
        self.assertEqual(calls[-1], len(SPOTS) * 2000)


if __name__ == "__main__":
    unittest.main()
