// Module.convertBytes(bytes, options, progress): the input copied into the
// module's memory in one piece (embind would copy a string byte by byte), then
// converted as Engine.cpp's ConvertBuffer says.
Module['convertBytes'] = function (bytes, options, progress) {
  const address = Module['_malloc'](Math.max(bytes.length, 1));
  if (address === 0) throw new Error('out of memory for an input of ' + bytes.length + ' bytes');
  try {
    HEAPU8.set(bytes, address);
    return Module['convertBuffer'](address, bytes.length, options, progress);
  } finally {
    Module['_free'](address);
  }
};
