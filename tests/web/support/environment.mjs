// What the web tests are given by CTest: the built page, the node build, the native binary, the
// source tree and a folder for what they leave to look at.
import {mkdirSync} from 'node:fs';

function required(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set: the web tests run from CTest (tests/web/CMakeLists.txt)`);
  return value;
}

export const siteDir = required('TESSARO_SITE');
export const nodeBuild = () => required('TESSARO_NODE_BUILD');
export const nativeBinary = () => required('TESSARO_BINARY');
export const sourceDir = required('TESSARO_SOURCE_DIR');
export const chromium = () => required('TESSARO_CHROMIUM');

export function outputDir() {
  const dir = required('TESSARO_WEB_OUTPUT');
  mkdirSync(dir, {recursive: true});
  return dir;
}
