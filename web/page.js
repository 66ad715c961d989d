// SPDX-License-Identifier: MIT
// The page: what runs and on which PC, from the controls and the URL (?app=edit&adapter=ega&
// rows=43&options=G&keys=physical), the editor's files from and back to the computer, sound and
// full screen.
import { fileState, fileTime } from './lib/files.js';
import { run } from './lib/live.js';
import { EVENT } from './lib/page_bridge.js';
import { Speaker } from './lib/speaker.js';

const $ = (id) => document.getElementById(id);
const canvas = $('screen');
const controls = { app: $('app'), adapter: $('adapter'), rows: $('rows'), options: $('options') };
const speaker = new Speaker();
const state = { live: null, file: null, handle: null, savedTime: 0, edited: false, saves: [], chosen: null };
window.pcscreenPage = state;  // for the page's tests: the live run and what was saved

function fromUrl() {
  const query = new URLSearchParams(location.search);
  for (const [name, control] of Object.entries(controls)) {
    const value = query.get(name);
    if (value !== null) control.value = value;
  }
  $('aspect').checked = query.get('aspect') === '1';
  $('keys').value = query.get('keys') === 'physical' ? 'physical' : 'layout';
}

function toUrl() {
  const query = new URLSearchParams();
  for (const [name, control] of Object.entries(controls)) if (control.value) query.set(name, control.value);
  if ($('aspect').checked) query.set('aspect', '1');
  if ($('keys').value === 'physical') query.set('keys', 'physical');
  history.replaceState(null, '', `?${query}`);
}

function showMessage(text) {
  $('message').textContent = text;
  $('message').classList.toggle('shown', Boolean(text));
}

// The controls' values of the run that is on the page, to put back when a change is refused.
function readControls() {
  const values = { aspect: $('aspect').checked };
  for (const [name, control] of Object.entries(controls)) values[name] = control.value;
  return values;
}

function putBackControls() {
  if (!state.chosen) return;
  for (const [name, control] of Object.entries(controls)) control.value = state.chosen[name];
  $('aspect').checked = state.chosen.aspect;
}

function hasUnsavedEdits() {
  return state.live?.app === 'edit' && !state.live.finished && state.edited;
}

// A new run replaces the editor and its text: with edits not yet saved, the user is asked first,
// and a refusal leaves the run and the controls as they were.
function mayReplaceTheRun() {
  if (!hasUnsavedEdits()) return true;
  if (window.confirm('The editor has changes that are not saved. Start the new run and lose them?'))
    return true;
  putBackControls();
  return false;
}

async function start() {
  // The run being replaced ends without a message.
  state.live = null;
  state.chosen = readControls();
  toUrl();
  showMessage('');
  const app = controls.app.value;
  try {
    state.live = await run(canvas, app, {
      adapter: controls.adapter.value, rows: Number(controls.rows.value), options: controls.options.value,
      file: state.file, aspect: $('aspect').checked, speaker, keys: $('keys').value,
      reserveHeight: () => document.querySelector('header').offsetHeight + document.querySelector('footer').offsetHeight,
    });
    state.savedTime = fileState(state.live.module, state.live.path || '/none')?.time || 0;
    state.edited = false;
    $('save').disabled = app !== 'edit';
    if (app !== 'demo' && app !== 'testcard') canvas.focus();
    const live = state.live;
    live.done.then((status) => {
      if (state.live === live && app !== 'demo' && app !== 'testcard')
        showMessage(`${app} ended with status ${status}. Choose Run to start it again.`);
    }, (error) => showMessage(String(error.message || error)));
  } catch (error) {
    showMessage(String(error.message || error));
  }
}

// A save in the editor writes its file in the module's files: it goes on to the computer,
// through the File System Access handle it came from, or as a download.
async function deliverSave(force = false) {
  const live = state.live;
  if (!live || live.app !== 'edit') return;
  if (!force && fileTime(live.module, live.path) === state.savedTime) return;
  const saved = fileState(live.module, live.path);
  if (!saved || (!force && saved.time === state.savedTime)) return;
  state.savedTime = saved.time;
  state.edited = false;
  const name = live.path.replace(/^.*\//, '');
  state.saves.push({ name, bytes: saved.bytes });
  if (state.handle?.createWritable) {
    try {
      const writable = await state.handle.createWritable();
      await writable.write(saved.bytes);
      await writable.close();
      return;
    } catch {
      // No permission to write the file (refused, or asked for without a gesture): the save
      // comes as a download instead, so it is never lost.
    }
  }
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([saved.bytes], { type: 'application/octet-stream' }));
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

async function openFile(file, handle = null) {
  if (!mayReplaceTheRun()) return;
  state.file = { name: file.name, bytes: new Uint8Array(await file.arrayBuffer()) };
  state.handle = handle;
  controls.app.value = 'edit';
  await start();
}

for (const control of [...Object.values(controls), $('aspect')]) {
  control.addEventListener('change', () => { if (mayReplaceTheRun()) start(); });
}
$('aspect').addEventListener('change', () => state.live?.view.setAspect($('aspect').checked));
// The way keys go changes for the run on the page as it is: nothing restarts.
$('keys').addEventListener('change', () => {
  state.live?.view.setKeys($('keys').value);
  toUrl();
  canvas.focus();
});
$('fullscreen').addEventListener('click', () => state.live?.view.fullScreen());
$('mute').addEventListener('click', () => {
  speaker.setMuted(!speaker.muted);
  $('mute').textContent = speaker.muted ? 'Unmute' : 'Mute';
});
$('break').addEventListener('click', () => {
  state.live?.bridge.push(EVENT.keyName, 0, 0, 0, 'Ctrl+Break');
  canvas.focus();
});
$('file').addEventListener('click', async (e) => {
  // Where the browser has the File System Access API, a save goes back into the same file.
  if (!window.showOpenFilePicker) return;
  e.preventDefault();
  try {
    const [handle] = await window.showOpenFilePicker();
    // Asked while the picker's gesture still counts, so that saves can go back into the file.
    const permission = handle.requestPermission
      ? await handle.requestPermission({ mode: 'readwrite' }).catch(() => 'denied')
      : 'granted';
    await openFile(await handle.getFile(), permission === 'granted' ? handle : null);
  } catch { /* the user cancelled */ }
});
$('file').addEventListener('change', (e) => { if (e.target.files[0]) openFile(e.target.files[0]); });
$('save').addEventListener('click', () => deliverSave(true));
$('stage').addEventListener('dragover', (e) => e.preventDefault());
$('stage').addEventListener('drop', (e) => {
  e.preventDefault();
  if (e.dataTransfer.files[0]) openFile(e.dataTransfer.files[0]);
});
// The AudioContext may start only on a gesture; keys typed count as edits for the warning.
for (const type of ['pointerdown', 'keydown']) {
  window.addEventListener(type, (e) => {
    speaker.start();
    if (type === 'keydown' && state.live?.app === 'edit' && !e.key.startsWith('F')) state.edited = true;
  }, true);
}
canvas.addEventListener('pcscreen-frame', () => deliverSave());
window.addEventListener('beforeunload', (e) => {
  if (hasUnsavedEdits()) {
    e.preventDefault();
    e.returnValue = '';
  }
});

fromUrl();
start();
