// PNG and JPEG photographs made into the player's own pictures in the page, as tessaro --import
// makes them: the browser decodes the file, the import's own converter (host/player/
// photo_import_page.h, built into the page) fits, dithers and names it.

// The longest side the import's readers take; a longer one is not decoded at all (the converter
// tells the player so).
const longestSide = 16384;
const answerBytes = 512;

// A photograph by its first bytes, whatever its name, as --import tells them apart.
export function isPhotograph(bytes) {
  const png = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
  if (bytes.length >= png.length && png.every((b, i) => bytes[i] === b)) return true;
  return bytes.length >= 2 && bytes[0] === 0xff && bytes[1] === 0xd8;
}

// The stored colours, as libpng and libjpeg give them: no turn by the EXIF tag, no colour profile,
// a transparent pixel's colour as the browser keeps it.
async function decoded(bytes) {
  const bitmap = await createImageBitmap(new Blob([bytes]),
                                         {imageOrientation: 'none', colorSpaceConversion: 'none', premultiplyAlpha: 'none'});
  const {width, height} = bitmap;
  if (width > longestSide || height > longestSide) return {width, height, rgb: null};
  const canvas = new OffscreenCanvas(width, height);
  const context = canvas.getContext('2d');
  context.drawImage(bitmap, 0, 0);
  bitmap.close();
  const rgba = context.getImageData(0, 0, width, height).data;
  const rgb = new Uint8Array(width * height * 3);
  for (let i = 0, o = 0; i < rgba.length; i += 4, o += 3) {
    rgb[o] = rgba[i];
    rgb[o + 1] = rgba[i + 1];
    rgb[o + 2] = rgba[i + 2];
  }
  return {width, height, rgb};
}

// The picture written into `dir` for the photograph `name`: {name} of the picture, or {refused}
// with the reason.
export async function importPhotograph(module, name, bytes, dir, otherDir) {
  let photo;
  try {
    photo = await decoded(bytes);
  } catch {
    return {refused: `${name} is not a readable PNG or JPEG picture`};
  }
  const cString = (text) => {
    const size = module.lengthBytesUTF8(text) + 1;
    const at = module._malloc(size);
    module.stringToUTF8(text, at, size);
    return at;
  };
  const strings = [name, dir, otherDir].map(cString);
  const pixels = photo.rgb ? module._malloc(photo.rgb.length) : 0;
  const answer = module._malloc(answerBytes);
  try {
    if (pixels) module.HEAPU8.set(photo.rgb, pixels);
    const written = module._page_import_photo(strings[0], pixels, photo.width, photo.height, strings[1], strings[2],
                                              answer, answerBytes);
    const text = module.UTF8ToString(answer);
    return written === 1 ? {name: text} : {refused: text};
  } finally {
    for (const at of [...strings, pixels, answer]) if (at) module._free(at);
  }
}
