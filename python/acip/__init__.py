"""Converts Tibetan text written in the ACIP transliteration."""

import pathlib as _pathlib

from . import _acip
from ._acip import FORMATS, Format, Warning, __version__, convert, convert_file

__doc__ = _acip.__doc__
__all__ = ["FORMATS", "Format", "Warning", "convert", "convert_file"]

# The examples' tables installed with the package, the last folder searched.
_tables = _pathlib.Path(__file__).with_name("tables")
if _tables.is_dir():
    _acip._set_installed_tables(str(_tables))
