"""Converts Tibetan text written in ACIP, EWTS or Unicode."""

import os
import pathlib
from typing import Callable, Literal, NamedTuple, Protocol, TypeVar, Union, overload

_Path = Union[str, bytes, os.PathLike[str], os.PathLike[bytes]]
_Text = Union[str, bytes, bytearray, memoryview]
_TextFormat = Literal["text", "html", "tei", "ewts", "acip"]
_RtfFormat = Literal["ltibetan-rtf", "unicode-rtf"]
_Find = Union[bool, Literal["all"]]

class _Reader(Protocol):
    def read(self, size: int = ..., /) -> bytes | str: ...

class _BinaryWriter(Protocol):
    def write(self, data: bytes, /) -> object: ...

class _TextWriter(Protocol):
    def write(self, data: str, /) -> object: ...

_Writer = Union[_BinaryWriter, _TextWriter]
_W = TypeVar("_W", bound=_Writer)

__version__: str

class ConversionWarning(NamedTuple):
    """One spot a conversion found doubtful or wrong."""

    line: int
    column: int
    length: int
    level: Literal["warning", "note"]
    message: str
    text: str

# The old name, deprecated: it hides the builtin Warning.
Warning = ConversionWarning

class Format(NamedTuple):
    """An output format: its name for to=, its extension, what it is, bytes or str."""

    name: str
    extension: str
    description: str
    binary: bool

FORMATS: tuple[Format, ...]

class InputFormat(NamedTuple):
    """An input format: its name for from_=, the extensions of its files, what it is."""

    name: str
    extensions: tuple[str, ...]
    description: str

INPUT_FORMATS: tuple[InputFormat, ...]
_From = Union[Literal["acip", "ewts", "unicode"], InputFormat, None]

def get_format(name: str | Format) -> Format: ...

_OnWarning = Callable[[ConversionWarning], object] | None
_OnProgress = Callable[[int, int | None], object] | None

@overload
def convert(
    text: _Text | _Reader,
    to: _TextFormat = ...,
    tables: _Path | None = ...,
    warnings: Literal[False] = ...,
    *,
    from_: _From = ...,
    name: str | os.PathLike[str] | None = ...,
    title: str | None = ...,
    on_warning: _OnWarning = ...,
    max_warnings: int | None = ...,
    on_progress: _OnProgress = ...,
    threads: int | None = ...,
) -> str: ...
@overload
def convert(
    text: _Text | _Reader,
    to: _RtfFormat,
    tables: _Path | None = ...,
    warnings: Literal[False] = ...,
    *,
    from_: _From = ...,
    name: str | os.PathLike[str] | None = ...,
    title: str | None = ...,
    on_warning: _OnWarning = ...,
    max_warnings: int | None = ...,
    on_progress: _OnProgress = ...,
    threads: int | None = ...,
) -> bytes: ...
@overload
def convert(
    text: _Text | _Reader,
    to: _TextFormat = ...,
    tables: _Path | None = ...,
    *,
    from_: _From = ...,
    warnings: Literal[True, "all"],
    name: str | os.PathLike[str] | None = ...,
    title: str | None = ...,
    on_warning: None = ...,
    max_warnings: int | None = ...,
    on_progress: _OnProgress = ...,
    threads: int | None = ...,
) -> tuple[str, list[ConversionWarning]]: ...
@overload
def convert(
    text: _Text | _Reader,
    to: _RtfFormat,
    tables: _Path | None = ...,
    *,
    from_: _From = ...,
    warnings: Literal[True, "all"],
    name: str | os.PathLike[str] | None = ...,
    title: str | None = ...,
    on_warning: None = ...,
    max_warnings: int | None = ...,
    on_progress: _OnProgress = ...,
    threads: int | None = ...,
) -> tuple[bytes, list[ConversionWarning]]: ...
@overload
def convert(
    text: _Text | _Reader,
    to: str | Format = ...,
    tables: _Path | None = ...,
    warnings: _Find = ...,
    *,
    from_: _From = ...,
    name: str | os.PathLike[str] | None = ...,
    title: str | None = ...,
    on_warning: _OnWarning = ...,
    max_warnings: int | None = ...,
    on_progress: _OnProgress = ...,
    threads: int | None = ...,
) -> str | bytes | tuple[str | bytes, list[ConversionWarning]]: ...
@overload
def convert_file(
    path: _Path | _Reader,
    to: str | Format | None = ...,
    *,
    from_: _From = ...,
    output: _W,
    tables: _Path | None = ...,
    warnings: Literal[False] = ...,
    title: str | None = ...,
    on_warning: _OnWarning = ...,
    max_warnings: int | None = ...,
    on_progress: _OnProgress = ...,
    threads: int | None = ...,
) -> _W: ...
@overload
def convert_file(
    path: _Path,
    to: str | Format | None = ...,
    output: _Path | None = ...,
    tables: _Path | None = ...,
    warnings: Literal[False] = ...,
    *,
    from_: _From = ...,
    title: str | None = ...,
    on_warning: _OnWarning = ...,
    max_warnings: int | None = ...,
    on_progress: _OnProgress = ...,
    threads: int | None = ...,
) -> str | pathlib.Path: ...
@overload
def convert_file(
    path: _Path | _Reader,
    to: str | Format | None = ...,
    output: _Path | _Writer | None = ...,
    tables: _Path | None = ...,
    *,
    from_: _From = ...,
    warnings: Literal[True, "all"],
    title: str | None = ...,
    on_warning: None = ...,
    max_warnings: int | None = ...,
    on_progress: _OnProgress = ...,
    threads: int | None = ...,
) -> tuple[str | pathlib.Path | _Writer, list[ConversionWarning]]: ...
