"""Converts Tibetan text written in the ACIP transliteration."""

import os
from typing import Literal, NamedTuple, Union, overload

_Path = Union[str, bytes, os.PathLike[str], os.PathLike[bytes]]
_Text = Union[str, bytes, bytearray, memoryview]
_TextFormat = Literal["text", "html", "tei", "ewts"]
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
    *,
    name: str | None = ...,
    title: str | None = ...,
) -> str: ...
@overload
def convert(
    text: _Text,
    to: _RtfFormat,
    tables: _Path | None = ...,
    warnings: Literal[False] = ...,
    *,
    name: str | None = ...,
    title: str | None = ...,
) -> bytes: ...
@overload
def convert(
    text: _Text,
    to: _TextFormat = ...,
    tables: _Path | None = ...,
    *,
    warnings: Literal[True, "all"],
    name: str | None = ...,
    title: str | None = ...,
) -> tuple[str, list[Warning]]: ...
@overload
def convert(
    text: _Text,
    to: _RtfFormat,
    tables: _Path | None = ...,
    *,
    warnings: Literal[True, "all"],
    name: str | None = ...,
    title: str | None = ...,
) -> tuple[bytes, list[Warning]]: ...
@overload
def convert(
    text: _Text,
    to: str = ...,
    tables: _Path | None = ...,
    warnings: bool | Literal["all"] = ...,
    *,
    name: str | None = ...,
    title: str | None = ...,
) -> str | bytes | tuple[str | bytes, list[Warning]]: ...
@overload
def convert_file(
    path: _Path,
    to: str = ...,
    output: _Path | None = ...,
    tables: _Path | None = ...,
    warnings: Literal[False] = ...,
    *,
    title: str | None = ...,
) -> str: ...
@overload
def convert_file(
    path: _Path,
    to: str = ...,
    output: _Path | None = ...,
    tables: _Path | None = ...,
    *,
    warnings: Literal[True, "all"],
    title: str | None = ...,
) -> tuple[str, list[Warning]]: ...
