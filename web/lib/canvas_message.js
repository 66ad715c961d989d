// SPDX-License-Identifier: MIT
// A message painted over the picture on the canvas: why a live program ended early. White on
// dark red along the bottom, wrapped to the canvas's width, in the canvas's own pixels.
export const MESSAGE_BACKGROUND = Object.freeze([128, 0, 0]);

function wrap(context, text, width) {
  const lines = [];
  for (const paragraph of String(text).split('\n')) {
    let line = '';
    for (const word of paragraph.split(/\s+/).filter(Boolean)) {
      const longer = line ? `${line} ${word}` : word;
      if (line && context.measureText(longer).width > width) {
        lines.push(line);
        line = word;
      } else {
        line = longer;
      }
    }
    lines.push(line);
  }
  return lines;
}

export function paintMessage(canvas, text) {
  const context = canvas.getContext('2d');
  const { width, height } = canvas;
  if (!context || !width || !height) return;
  const size = Math.max(10, Math.round(width / 48));
  const margin = Math.round(size / 2);
  context.save();
  context.font = `${size}px monospace`;
  context.textBaseline = 'top';
  const lines = wrap(context, text, width - 2 * margin).slice(0, Math.max(1, Math.floor(height / size) - 1));
  const box = lines.length * size + 2 * margin;
  context.fillStyle = `rgb(${MESSAGE_BACKGROUND.join(',')})`;
  context.fillRect(0, height - box, width, box);
  context.fillStyle = '#ffffff';
  lines.forEach((line, i) => context.fillText(line, margin, height - box + margin + i * size));
  context.restore();
}
