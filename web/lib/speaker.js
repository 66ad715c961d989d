// SPDX-License-Identifier: MIT
// The PC speaker through WebAudio: a square wave at counter 2's frequency while its gate and
// the speaker bit are on. The AudioContext starts on the page's first user gesture, as
// browsers require; tones before it are not heard.

const LEVEL = 0.08;
const LONGEST_QUEUE = 2.0;  // seconds of fixed tones queued at most, so sound never lags far

// Plays one tone of `frequency` from `start` to `stop` (seconds of the context's time; stop
// null: until stopped) into `destination`; gives the oscillator.
export function scheduleTone(context, destination, frequency, start, stop = null) {
  const oscillator = new OscillatorNode(context, { type: 'square', frequency });
  oscillator.connect(destination);
  oscillator.start(start);
  if (stop !== null) oscillator.stop(stop);
  return oscillator;
}

export class Speaker {
  constructor() {
    this.context = null;
    this.gain = null;
    this.muted = false;
    this.live = null;
    this.queuedUntil = 0;
    // What the emulated speaker did, in order: {frequency, seconds}.
    this.heard = [];
  }

  // Called from a user gesture's handler.
  start() {
    if (this.context) {
      if (this.context.state === 'suspended') this.context.resume();
      return;
    }
    const AudioContextClass = window.AudioContext || window.webkitAudioContext;
    if (!AudioContextClass) return;
    this.context = new AudioContextClass();
    this.gain = new GainNode(this.context, { gain: this.muted ? 0 : LEVEL });
    this.gain.connect(this.context.destination);
  }

  setMuted(muted) {
    this.muted = muted;
    if (this.gain) this.gain.gain.value = muted ? 0 : LEVEL;
  }

  // What the emulated speaker did: a tone of `seconds` that already ended (the driver's beep
  // is one), a tone sounding now (0), or the end of the one sounding (negative).
  tone(frequency, seconds) {
    this.heard.push({ frequency, seconds });
    if (!this.context || this.context.state !== 'running') return;
    const now = this.context.currentTime;
    if (seconds < 0) {
      if (this.live) this.live.stop(now);
      this.live = null;
      return;
    }
    if (seconds === 0) {
      if (this.live) this.live.stop(now);
      this.live = scheduleTone(this.context, this.gain, frequency, now);
      return;
    }
    const start = Math.max(now, this.queuedUntil);
    if (start - now > LONGEST_QUEUE) return;
    scheduleTone(this.context, this.gain, frequency, start, start + seconds);
    this.queuedUntil = start + seconds + 0.01;
  }
}
