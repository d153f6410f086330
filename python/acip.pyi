"""Converts Tibetan text written in the ACIP transliteration."""

import os
from typing import Literal, NamedTuple, Union, overload

_Path = Union[str, bytes, os.PathLike[str], os.PathLike[bytes]]
_Text = Union[str, bytes, bytearray, memoryview]
_TextFormat = Literal["text", "html", "ewts", "tei"]
_RtfFormat = Literal["ltibetan-rtf", "unicode-rtf"]

__version__: str

class Warning(NamedTuple):
    """One spot a conversion found doubtful or wrong."""

    line: int
    column: int
    length: int
    level: Literal["warning", "note"]
    message: str
    text: str

class Format(NamedTuple):
    """An output format: its name for to=, its extension, what it is, bytes or str."""

    name: str
    extension: str
    description: str
    binary: bool

FORMATS: tuple[Format, ...]

@overload
def convert(
    text: _Text,
    to: _TextFormat = ...,
    tables: _Path | None = ...,
    warnings: Literal[False] = ...,
) -> str: ...
@overload
def convert(
    text: _Text,
    to: _RtfFormat,
    tables: _Path | None = ...,
    warnings: Literal[False] = ...,
) -> bytes: ...
@overload
def convert(
    text: _Text,
    to: _TextFormat = ...,
    tables: _Path | None = ...,
    *,
    warnings: Literal[True, "all"],
) -> tuple[str, list[Warning]]: ...
@overload
def convert(
    text: _Text,
    to: _RtfFormat,
    tables: _Path | None = ...,
    *,
    warnings: Literal[True, "all"],
) -> tuple[bytes, list[Warning]]: ...
@overload
def convert(
    text: _Text,
    to: str = ...,
    tables: _Path | None = ...,
    warnings: bool | Literal["all"] = ...,
) -> str | bytes | tuple[str | bytes, list[Warning]]: ...
@overload
def convert_file(
    path: _Path,
    to: str = ...,
    output: _Path | None = ...,
    tables: _Path | None = ...,
    warnings: Literal[False] = ...,
) -> str: ...
@overload
def convert_file(
    path: _Path,
    to: str = ...,
    output: _Path | None = ...,
    tables: _Path | None = ...,
    *,
    warnings: Literal[True, "all"],
) -> tuple[str, list[Warning]]: ...
