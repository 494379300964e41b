// The pixels of a PNG file, palette (of 1 to 8 bits a pixel) or 8-bit RGB, not interlaced, as RGB
// rows: enough to read the shots of both builds.
import {readFileSync} from 'node:fs';
import {inflateSync} from 'node:zlib';

function paeth(a, b, c) {
  const p = a + b - c;
  const pa = Math.abs(p - a);
  const pb = Math.abs(p - b);
  const pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

export function readPng(path) {
  const file = readFileSync(path);
  let width = 0, height = 0, depth = 8, colorType = 0, palette = null;
  const data = [];
  for (let at = 8; at < file.length;) {
    const length = file.readUInt32BE(at);
    const type = file.toString('latin1', at + 4, at + 8);
    const body = file.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      depth = body[8];
      colorType = body[9];
      if (body[12] !== 0) throw new Error(`${path}: interlaced`);
    } else if (type === 'PLTE') {
      palette = body;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const bpp = colorType === 3 ? 1 : colorType === 2 && depth === 8 ? 3 : 0;
  if (bpp === 0) throw new Error(`${path}: colour type ${colorType} at ${depth} bits is neither palette nor RGB`);
  const raw = inflateSync(Buffer.concat(data));
  const stride = colorType === 3 ? Math.ceil((width * depth) / 8) : width * 3;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= bpp ? rows[y * stride + x - bpp] : 0;
      const b = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const c = x >= bpp && y > 0 ? rows[(y - 1) * stride + x - bpp] : 0;
      const predictor = [0, a, b, (a + b) >> 1, paeth(a, b, c)][filter];
      rows[y * stride + x] = (line[x] + predictor) & 0xff;
    }
  }
  if (colorType === 2) return {width, height, rgb: [...rows]};
  const rgb = [];
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const bit = x * depth;
      const byte = rows[y * stride + (bit >> 3)];
      const index = (byte >> (8 - depth - (bit & 7))) & ((1 << depth) - 1);
      rgb.push(palette[index * 3], palette[index * 3 + 1], palette[index * 3 + 2]);
    }
  }
  return {width, height, rgb};
}

// The number of pixels that differ, and the first of them.
export function differences(a, b) {
  if (a.width !== b.width || a.height !== b.height) return {count: Infinity, first: `${a.width}x${a.height} against ${b.width}x${b.height}`};
  let count = 0;
  let first = null;
  for (let i = 0; i < a.rgb.length; i += 3) {
    if (a.rgb[i] === b.rgb[i] && a.rgb[i + 1] === b.rgb[i + 1] && a.rgb[i + 2] === b.rgb[i + 2]) continue;
    if (count++ === 0) first = `pixel (${(i / 3) % a.width}, ${Math.floor(i / 3 / a.width)})`;
  }
  return {count, first};
}
