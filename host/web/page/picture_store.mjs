// The player's own pictures: kept in the browser's storage (an IndexedDB file system mounted at
// /saved) across visits, and copied beside the bundled ones in /pictures, the game's picture
// directory, where the game lists them under the DOS file rules and checks them like any other
// picture when it shows them. PNG and JPEG photographs become pictures as tessaro --import makes
// them, under the name it gives them.

import {importPhotograph, isPhotograph} from './photo_import.mjs';

export const pictureDir = '/pictures';
const savedDir = '/saved';
// Far larger than any GRF or PCX picture of a PC screen; keeps a stray file from filling the storage.
const largestPicture = 4 * 1024 * 1024;

export class PictureStore {
  constructor(module) {
    this.module = module;
  }

  get fs() {
    return this.module.FS;
  }

  // Before the game starts, while the bundled pictures load: the saved ones out of the storage.
  mount() {
    const {fs} = this;
    fs.mkdir(savedDir);
    fs.mount(fs.filesystems.IDBFS, {}, savedDir);
    return new Promise((resolve) => {
      fs.syncfs(true, (error) => {
        if (error) console.warn('tessaro: the saved pictures cannot be read:', error);
        resolve();
      });
    });
  }

  // Then, with the bundled pictures in place, the saved ones beside them.
  copySaved() {
    for (const name of this.saved()) {
      if (!this.has(name)) this.fs.writeFile(`${pictureDir}/${name}`, this.fs.readFile(`${savedDir}/${name}`));
    }
  }

  saved() {
    return this.fs.readdir(savedDir).filter((name) => name !== '.' && name !== '..');
  }

  // DOS matches names whatever their case, so a second name that differs only in case would hide one.
  has(name) {
    const wanted = name.toUpperCase();
    return this.fs.readdir(pictureDir).some((present) => present.toUpperCase() === wanted);
  }

  // A message for the player when the file is not taken, null when it is.
  refusal(name, size) {
    if (!/\.(grf|pcx)$/i.test(name)) return `"${name}" is not a GRF or PCX picture, nor a PNG or JPEG photograph`;
    if (name.includes('/') || name.startsWith('.')) return `"${name}" is not a name the game can list`;
    if (size === 0) return `"${name}" is empty`;
    if (size > largestPicture) return `"${name}" is larger than any picture of a PC screen`;
    if (this.has(name)) return `a picture named "${name}" is there already; remove it first`;
    return null;
  }

  // Adds the file's bytes; the message says what happened.
  async add(name, bytes) {
    if (!/\.(grf|pcx)$/i.test(name) && isPhotograph(bytes)) return this.addPhotograph(name, bytes);
    const refused = this.refusal(name, bytes.length);
    if (refused) return {added: false, message: refused};
    this.fs.writeFile(`${savedDir}/${name}`, bytes);
    this.fs.writeFile(`${pictureDir}/${name}`, bytes);
    const kept = await this.sync();
    return {added: true, message: kept === true ? `"${name}" added` : `"${name}" added for this visit only: ${kept}`};
  }

  async addPhotograph(name, bytes) {
    const made = await importPhotograph(this.module, name, bytes, pictureDir, savedDir);
    if (made.refused) return {added: false, message: made.refused};
    this.fs.writeFile(`${savedDir}/${made.name}`, this.fs.readFile(`${pictureDir}/${made.name}`));
    const kept = await this.sync();
    const added = `"${name}" added as ${made.name}`;
    return {added: true, name: made.name, message: kept === true ? added : `${added} for this visit only: ${kept}`};
  }

  async remove(name) {
    this.fs.unlink(`${savedDir}/${name}`);
    if (this.fs.analyzePath(`${pictureDir}/${name}`).exists) this.fs.unlink(`${pictureDir}/${name}`);
    await this.sync();
  }

  // True when the storage took the change, else the reason.
  sync() {
    return new Promise((resolve) => this.fs.syncfs(false, (error) => resolve(error ? String(error) : true)));
  }
}
