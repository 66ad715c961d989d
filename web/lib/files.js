// SPDX-License-Identifier: MIT
// The editor's files live in the module's own file system, under /files: nothing leaves the
// page unless the user saves it to the computer.

// Puts {name, bytes} there and gives its path (bytes null: a new file, made when saved). The
// path is the bare name in /files, the working folder, so the editor shows the name alone, as
// it does for a file named on the command line.
export function placeFile(m, { name, bytes }) {
  const base = String(name).replace(/^.*[\\/]/, '') || 'untitled.txt';
  if (!m.FS.analyzePath('/files').exists) m.FS.mkdir('/files');
  m.FS.chdir('/files');
  if (bytes) m.FS.writeFile(base, bytes);
  else if (m.FS.analyzePath(base).exists) m.FS.unlink(base);
  return base;
}

// The file's bytes and modification time, or null while it does not exist.
export function fileState(m, path) {
  const found = m.FS.analyzePath(path);
  if (!found.exists) return null;
  return { bytes: m.FS.readFile(path), time: m.FS.stat(path).mtime.getTime() };
}

// The file's modification time alone (0 while it does not exist): what a look for a new save
// after every frame needs, without reading the file.
export function fileTime(m, path) {
  try {
    return m.FS.stat(path).mtime.getTime();
  } catch {
    return 0;
  }
}
