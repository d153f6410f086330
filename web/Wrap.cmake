# Wraps the module Emscripten wrote (CORE) in a function, acipEngine(),
# which returns the module's factory: as a classic script for the page
# (OUT_SCRIPT), whose worker is made from the function's own text, and as an
# ES module for the package (OUT_MODULE). cmake -DCORE=... -DOUT_SCRIPT=...
# -DOUT_MODULE=... -P Wrap.cmake
file(READ "${CORE}" core)
set(body "const acipEngine = function () {\n${core}\nreturn createAcipModule;\n};\n")
file(WRITE "${OUT_SCRIPT}" "// The converter's WebAssembly module, built from the project's sources.\n${body}")
file(WRITE "${OUT_MODULE}" "// The converter's WebAssembly module, built from the project's sources.\n${body}export default acipEngine;\n")
