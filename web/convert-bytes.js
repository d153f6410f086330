// Module.convertBytes(bytes, options, progress): Engine.cpp's ConvertBuffer
// with the input and the document copied in and out in one piece each (embind
// would copy a string byte by byte). Returns the result with document, a
// Uint8Array of its own.
Module['convertBytes'] = function (bytes, options, progress) {
  const address = Module['_malloc'](Math.max(bytes.length, 1));
  if (address === 0) throw new Error('out of memory for an input of ' + bytes.length + ' bytes');
  let result;
  try {
    HEAPU8.set(bytes, address);
    result = Module['convertBuffer'](address, bytes.length, options, progress);
  } finally {
    Module['_free'](address);
  }
  try {
    result.document = HEAPU8.slice(result.documentAddress, result.documentAddress + result.documentLength);
  } finally {
    Module['releaseDocument']();
  }
  delete result.documentAddress;
  delete result.documentLength;
  return result;
};
