"""Converts Tibetan text written in the ACIP transliteration.

    >>> import acip
    >>> acip.convert("BKRA SHIS")
    'བཀྲ་ཤིས'
    >>> doc, found = acip.convert("TO9", warnings=True)
    >>> found[0].message
    'digit inside a syllable'
    >>> acip.convert_file("lama.acp", to="html")  # writes lama.acp.html
    'lama.acp.html'
    >>> acip.convert_file("lama.acp", output="lama.tei")  # TEI, by the extension
    'lama.tei'
    >>> acip.get_format("htm")
    Format(name='html', extension='.html', description='HTML in Unicode Tibetan', binary=False)

Input is ACIP text as bytes or str (a str is converted as its UTF-8 bytes, so
characters past ASCII are warned of and dropped, as in a file), a file, or a
file object. The formats (to=), with the output name's extension and the type
convert() returns:

"""

import io as _io
import os as _os
import pathlib as _pathlib
import stat as _stat
import threading as _threading
import warnings as _warnings
from typing import NamedTuple as _NamedTuple

from . import _acip

__version__ = _acip.__version__
__all__ = ["FORMATS", "INPUT_FORMATS", "ConversionWarning", "Format", "InputFormat", "convert",
           "convert_file", "get_format"]


class ConversionWarning(_NamedTuple):
    """One spot a conversion found doubtful or wrong.

    line and column count from 1, the column and length in bytes of the input
    (a str's UTF-8); level is 'warning' or 'note'; message says what it is
    ('digit inside a syllable'); text is the input at the spot (bytes that are
    not UTF-8 shown as \\xNN). A named tuple, not a category of the warnings
    module.
    """

    line: int
    column: int
    length: int
    level: str
    message: str
    text: str


class Format(_NamedTuple):
    """An output format: its name for to=, the extension of its default output
    name, what it is, and whether its document is bytes (else str)."""

    name: str
    extension: str
    description: str
    binary: bool


class InputFormat(_NamedTuple):
    """An input format: its name for from_=, the extensions of its files, and
    what it is."""

    name: str
    extensions: tuple
    description: str


# The output formats (to=); the input formats (from_=) are INPUT_FORMATS.
FORMATS = tuple(Format(*f) for f in _acip.formats)
INPUT_FORMATS = tuple(InputFormat(*f) for f in _acip.input_formats)
_TEXT = FORMATS[_acip.find_format("text")]

__doc__ += "".join(
    f"    {f.name} ({f.extension}, {'bytes' if f.binary else 'str'}): {f.description}\n"
    for f in FORMATS
)

_acip.set_warning_type(ConversionWarning)
# The examples' tables installed with the package, the last folder searched.
_installed = _pathlib.Path(__file__).with_name("tables")
if _installed.is_dir():
    _acip.set_installed_tables(str(_installed))


def __getattr__(name):
    if name == "Warning":
        _warnings.warn(
            "acip.Warning is now acip.ConversionWarning; the old name, which hides "
            "the builtin Warning, goes in a later release",
            DeprecationWarning,
            stacklevel=2,
        )
        return ConversionWarning
    raise AttributeError(f"module 'acip' has no attribute {name!r}")


def __dir__():
    return sorted(list(globals()) + ["Warning"])


def get_format(name):
    """The Format called name: its own name ('html') or another one users
    type ('htm', 'txt', 'rtf', 'xml'), in any letter case, or a Format's.

    Raises ValueError for a name no format has, TypeError for a name that is
    not a str."""
    if isinstance(name, Format):
        name = name.name
    if not isinstance(name, str):
        raise TypeError(f"a format is named by a str, not {type(name).__name__}")
    index = _acip.find_format(name) if "\0" not in name else None
    if index is None:
        names = ", ".join(f.name for f in FORMATS)
        raise ValueError(f"unknown format {name!r}; the formats are {names}")
    return FORMATS[index]


def _format(to):
    if isinstance(to, (str, Format)):
        return get_format(to)
    raise TypeError(f"to must be a format name (str) or an acip.Format, not {type(to).__name__}")


def _from(from_, name, head):
    """The index of the input format from_ names; None guesses it from the
    name and the first bytes, as acip2rtf does."""
    if from_ is None:
        return _acip.detect_input_format(name, head)
    if isinstance(from_, InputFormat) and from_ in INPUT_FORMATS:
        return INPUT_FORMATS.index(from_)
    if not isinstance(from_, str):
        raise TypeError(f"from_ must be an input format name (str), not {type(from_).__name__}")
    index = _acip.find_input_format(from_) if "\0" not in from_ else None
    if index is None:
        names = ", ".join(f.name for f in INPUT_FORMATS)
        raise ValueError(f"unknown input format {from_!r}; the input formats are {names}")
    return index


def _head(path):
    """The first bytes of the regular file at path, for guessing its format."""
    try:
        if not _stat.S_ISREG(_os.stat(path).st_mode):
            return b""
        with open(path, "rb") as f:
            return f.read(_acip.detection_bytes)
    except OSError:
        return b""


def _path(value, what):
    """value as a path in the file system's bytes; ValueError for a NUL, as
    open() raises."""
    if not isinstance(value, (str, bytes, _os.PathLike)):
        raise TypeError(
            f"{what} must be a path (str, bytes or os.PathLike) or a file object, "
            f"not {type(value).__name__}"
        )
    path = _os.fsencode(_os.fspath(value))
    if b"\0" in path:
        raise ValueError(f"{what}: embedded null byte")
    if not path:
        raise ValueError(f"{what} is an empty path")
    # "-" is the file of that name, not a standard stream, as for open().
    return b"./-" if path == b"-" else path


def _utf8(value, what):
    """name and title: a str (name also os.PathLike) or None, as UTF-8."""
    if value is None:
        return b""
    if what == "name" and isinstance(value, _os.PathLike):
        value = _os.fspath(value)
    if not isinstance(value, str):
        raise TypeError(f"{what} must be a str or None, not {type(value).__name__}")
    try:
        return value.encode("utf-8")
    except UnicodeEncodeError as error:
        raise ValueError(
            f"{what} {value!r} cannot be written as UTF-8: {error.reason} at {error.start}"
        ) from None


def _tables(tables):
    if tables is None:
        return None
    folder = _path(tables, "tables")
    if not _os.path.isdir(folder):
        raise ValueError(f"tables must be a folder: {_os.fsdecode(folder)!r} is none")
    return folder


def _find(warnings, on_warning):
    """0: no warnings, 1: warnings, 2: with the notes."""
    if warnings == "all" and isinstance(warnings, str):
        return 2
    if isinstance(warnings, str):
        raise ValueError(f"warnings must be True, False or 'all', not {warnings!r}")
    if not isinstance(warnings, bool):
        raise TypeError(f"warnings must be True, False or 'all', not {type(warnings).__name__}")
    return 1 if warnings or on_warning is not None else 0


def _callbacks(on_warning, max_warnings, on_progress):
    for what, value in (("on_warning", on_warning), ("on_progress", on_progress)):
        if value is not None and not callable(value):
            raise TypeError(f"{what} must be callable or None, not {type(value).__name__}")
    if max_warnings is None:
        return -1
    if isinstance(max_warnings, bool) or not isinstance(max_warnings, int):
        raise TypeError(f"max_warnings must be an int or None, not {type(max_warnings).__name__}")
    if max_warnings < 0:
        raise ValueError(f"max_warnings must be 0 or more, not {max_warnings}")
    return max_warnings


# The most threads= takes, as acip2rtf -j.
_MOST_THREADS = 1024


def _threads(threads):
    """0 (one a core) for None, else the count."""
    if threads is None:
        return 0
    if isinstance(threads, bool) or not isinstance(threads, int):
        raise TypeError(f"threads must be an int or None, not {type(threads).__name__}")
    if not 1 <= threads <= _MOST_THREADS:
        raise ValueError(f"threads must be from 1 to {_MOST_THREADS}, not {threads}")
    return threads


def _readable(value):
    return not isinstance(value, (str, bytes, bytearray, memoryview, _os.PathLike)) and hasattr(
        value, "read"
    )


def _writable(value):
    return not isinstance(value, (str, bytes, _os.PathLike)) and hasattr(value, "write")


def _text_file(file, fmt):
    """Whether file takes str: a text file, or any file with an encoding."""
    if isinstance(file, _io.TextIOBase):
        text = True
    elif isinstance(file, (_io.RawIOBase, _io.BufferedIOBase)):
        text = False
    else:
        text = isinstance(getattr(file, "encoding", None), str)
    if text and fmt.binary:
        raise TypeError(
            f"{fmt.name} documents are bytes: give a file opened in binary mode "
            "(sys.stdout.buffer for standard output)"
        )
    return text


def _file_name(file):
    name = getattr(file, "name", None)
    return _os.fsencode(name) if isinstance(name, (str, bytes)) else b""


def _file_identity(file):
    """(device, inode) of the regular file a file object reads, else None."""
    try:
        st = _os.fstat(file.fileno())
    except (AttributeError, OSError, ValueError):
        return None
    return (st.st_dev, st.st_ino) if _stat.S_ISREG(st.st_mode) else None


def _size(path):
    try:
        st = _os.stat(path)
    except OSError:
        return -1
    return st.st_size if _stat.S_ISREG(st.st_mode) else -1


def _run(source_kind, source, target_kind, target, fmt, tables, find, limit, on_warning,
         on_progress, name=b"", title=b"", text_file=False, total=-1, identity=None, source_format=0,
         threads=0):
    document, found, dropped, missing = _acip.run(
        source_kind, source, target_kind, target, text_file, FORMATS.index(fmt), tables, find,
        name, title, on_warning, limit, on_progress, total,
        _threading.current_thread() is _threading.main_thread(), identity, source_format, threads,
    )
    for path in missing:
        _warnings.warn(
            f'no table file "{path}"; its clusters fall back to Latin', RuntimeWarning, stacklevel=3
        )
    if dropped:
        _warnings.warn(
            f"{dropped} more warnings past max_warnings={limit} were dropped",
            RuntimeWarning,
            stacklevel=3,
        )
    return document, found


def convert(text, to="text", tables=None, warnings=False, *, from_=None, name=None, title=None,
            on_warning=None, max_warnings=None, on_progress=None, threads=None):
    """Converts ACIP, EWTS or Unicode Tibetan text and returns the document:
    str for the text formats, bytes for the RTF ones (see acip.FORMATS).

    text: str or bytes (or another buffer) in memory, or a file object open
    for reading, binary or text (read as its UTF-8).
    to: the format, by name (any name get_format() takes) or as a Format.
    from_: what text is written in: 'acip', 'ewts' or 'unicode' (see
    acip.INPUT_FORMATS), or an InputFormat. None guesses as acip2rtf does: a
    name (name=) ending in .ewts or .wylie is EWTS, text whose first 64 KiB
    are UTF-8 holding Tibetan is Unicode, anything else (and a file object) ACIP.
    tables: the folder of the table files (ltibetan-rtf reads them; no
    format writes over them). None searches, in order: $ACIP_TABLES when set
    and not empty; the current directory when it holds a table file; the
    examples' tables installed with the package; else the current directory.
    A table file missing from the folder is a RuntimeWarning, and its
    clusters fall back to Latin. A tables that is not a folder is a
    ValueError.
    warnings: True returns (document, [ConversionWarning, ...]), the warnings
    in input order, as acip2rtf -W lists them; 'all' adds the notes of
    doubtful but legal readings, as --warn=all.
    on_warning: called with each ConversionWarning as the conversion finds
    it, in input order, instead of listing them (warnings=False then means
    True): the document alone is returned, and no list is held.
    max_warnings: at most this many warnings are listed or passed on; a
    RuntimeWarning says how many more there were.
    on_progress: called as on_progress(done, total) about every 64 KB of
    input and at its end: the input bytes read so far and in all (None when
    not known).
    name: what the document calls its source (the HTML title, TEI's source
    and title), as acip2rtf names the input file; for a file object, its
    name when it has one. title: the TEI document's title instead of name,
    as --title.
    threads: the threads that convert one large input (text, html,
    unicode-rtf, tei, ewts: cut after blank lines, the same document and warnings
    as on one thread), as acip2rtf -j; None: one a core, 1: one thread.

    Raises ValueError for an unknown format, a name or title that is no
    UTF-8; TypeError for arguments of another type. Ctrl+C stops the
    conversion within about a millisecond of work (KeyboardInterrupt), as
    does an error raised by a callback. The GIL is released while it
    converts, so threads convert in parallel.
    """
    fmt = _format(to)
    find = _find(warnings, on_warning)
    limit = _callbacks(on_warning, max_warnings, on_progress)
    threads = _threads(threads)
    folder = _tables(tables)
    name_bytes, title_bytes = _utf8(name, "name"), _utf8(title, "title")
    if _readable(text):
        kind = "file"
        if name is None:
            name_bytes = _file_name(text)
    elif isinstance(text, (str, bytes, bytearray, memoryview)) or _is_buffer(text):
        kind = "text"
    else:
        raise TypeError(f"text must be str, bytes or a file object, not {type(text).__name__}")
    head = b""
    if kind == "text" and from_ is None:
        head = text[: _acip.detection_bytes].encode("utf-8", "surrogatepass") if isinstance(text, str) else bytes(
            memoryview(text)[: _acip.detection_bytes])
    source_format = _from(from_, name_bytes, head[: _acip.detection_bytes])
    document, found = _run(kind, text, "text", None, fmt, folder, find, limit, on_warning,
                           on_progress, name=name_bytes, title=title_bytes,
                           source_format=source_format, threads=threads)
    return (document, found) if found is not None else document


def _is_buffer(value):
    try:
        memoryview(value)
    except TypeError:
        return False
    return True


def convert_file(path, to=None, output=None, tables=None, warnings=False, *, from_=None,
                 title=None, on_warning=None, max_warnings=None, on_progress=None, threads=None):
    """Converts the ACIP, EWTS or Unicode file at path as acip2rtf does and
    returns where the document went: the output's path, or the output file
    object. from_: as for convert(); None guesses from the file's name and
    first bytes (a file object: ACIP).

    path: a path (str, bytes or os.PathLike), or a file object open for
    reading (binary, or text read as its UTF-8); then output is needed.
    output: a path, or a file object open for writing (the RTF formats need
    a binary one; a text one takes str). None: path plus the format's
    extension ('lama.acp' gives 'lama.acp.txt' for text).
    to: the format, by name or as a Format. None: the format of output's
    extension ('.html', '.tei' or '.xml' for TEI, ...), where an extension no
    format has is a ValueError; text when output is None or a file object.
    The output path comes back as a pathlib.Path when the path it was made
    from (output, else path) was an os.PathLike, else as a str.

    A file output is written under a temporary name and takes its name once
    complete, so a failed or interrupted run leaves an earlier document as it
    was. An output that is the input or a table file, in any spelling, is
    refused before anything is written. A NUL in any path is a ValueError,
    as for open().

    tables, warnings, on_warning, max_warnings, on_progress, title, threads:
    as for convert(); with warnings (and no on_warning), returns (output,
    [ConversionWarning, ...]).

    Raises OSError (FileNotFoundError, PermissionError, ...) with errno,
    strerror and filename when a file cannot be opened, created, read or
    written; a refused output is an OSError with errno None, as
    shutil.SameFileError is. ValueError and TypeError as for convert().
    """
    fmt = None if to is None else _format(to)
    find = _find(warnings, on_warning)
    limit = _callbacks(on_warning, max_warnings, on_progress)
    folder = _tables(tables)
    title_bytes = _utf8(title, "title")
    options = dict(title=title_bytes, threads=_threads(threads))
    if _readable(path):
        source_kind, source = "file", path
        options.update(name=_file_name(path), identity=_file_identity(path))
    else:
        source_kind, source = "path", _path(path, "path")
        options.update(name=source, total=_size(source))

    if output is None:
        if source_kind == "file":
            raise ValueError("convert_file of a file object needs output=")
        fmt = fmt or _TEXT
        target_kind, target = "path", source + fmt.extension.encode()
        made_from = path
    elif _writable(output):
        fmt = fmt or _TEXT
        target_kind, target = "file", output
        options.update(text_file=_text_file(output, fmt))
    else:
        target_kind, target = "path", _path(output, "output")
        made_from = output
        if fmt is None:
            index = _acip.format_of_output(target)
            if index is None:
                known = ", ".join(f.extension for f in FORMATS)
                raise ValueError(
                    f"no format has the extension of output {_os.fsdecode(target)!r}: "
                    f"give to=, or a name ending in one of {known}"
                )
            fmt = FORMATS[index]

    source_format = _from(from_, options["name"],
                          _head(source) if source_kind == "path" and from_ is None else b"")
    _, found = _run(source_kind, source, target_kind, target, fmt, folder, find, limit,
                    on_warning, on_progress, source_format=source_format, **options)
    if target_kind == "file":
        result = output
    elif isinstance(made_from, _os.PathLike):
        result = _pathlib.Path(_os.fsdecode(target))
    else:
        result = _os.fsdecode(target)
    return (result, found) if found is not None else result
