// Where the screen goes in the space the page gives it: the monitors of the time showed every mode
// as a 4:3 picture. Smooth scaling fills the space at 4:3; integer scaling takes whole factors for
// each axis, those nearest 4:3 and of them the largest, so every pixel stays sharp and even.

const monitorAspect = 4 / 3;

export function fitSmooth(spaceW, spaceH) {
  let w = spaceW;
  let h = Math.round(spaceW / monitorAspect);
  if (h > spaceH) {
    h = spaceH;
    w = Math.round(spaceH * monitorAspect);
  }
  return {w: Math.max(w, 1), h: Math.max(h, 1)};
}

export function fitWhole(frameW, frameH, spaceW, spaceH) {
  const maxX = Math.floor(spaceW / frameW);
  const maxY = Math.floor(spaceH / frameH);
  if (maxX < 1 || maxY < 1) return fitSmooth(spaceW, spaceH);
  const tolerance = 0.03;
  const error = (sx, sy) => Math.abs(Math.log((sx * frameW) / (sy * frameH) / monitorAspect));
  let best = Infinity;
  for (let sx = 1; sx <= maxX; ++sx)
    for (let sy = 1; sy <= maxY; ++sy) best = Math.min(best, error(sx, sy));
  let chosen = {sx: 1, sy: 1};
  for (let sx = 1; sx <= maxX; ++sx) {
    for (let sy = 1; sy <= maxY; ++sy) {
      if (error(sx, sy) <= best + tolerance && sx * sy > chosen.sx * chosen.sy) chosen = {sx, sy};
    }
  }
  return {w: frameW * chosen.sx, h: frameH * chosen.sy};
}
