// A tiny whisper model in the ggml file format with random weights (one encoder and one
// decoder layer of width 64, the multilingual vocabulary size, f16 weights): it loads and
// decodes, and its text is nonsense. The same layout as the back end's test model.
const VOCAB = 51865;
const AUDIO_CTX = 1500;
const STATE = 64;
const TEXT_CTX = 448;
const MELS = 80;
const FILE_TOKENS = 50257;

class Writer {
  constructor(seed) {
    this.chunks = [];
    this.rng = (seed | 1) >>> 0;
  }
  next() {
    let x = this.rng;
    x = (x ^ (x << 13)) >>> 0;
    x = (x ^ (x >>> 17)) >>> 0;
    x = (x ^ (x << 5)) >>> 0;
    this.rng = x;
    return x;
  }
  small() {
    return ((this.next() % 20001) / 10000 - 1) * 0.05;
  }
  smallHalf() {
    const r = this.next();
    return ((r >>> 31) << 15) | ((5 + ((r >>> 10) % 7)) << 10) | (r & 0x3ff);
  }
  ints(values, signed = true) {
    const buffer = Buffer.alloc(4 * values.length);
    values.forEach((v, i) =>
      signed ? buffer.writeInt32LE(v, 4 * i) : buffer.writeUInt32LE(v, 4 * i),
    );
    this.chunks.push(buffer);
  }
  floats(count, value) {
    const buffer = Buffer.alloc(4 * count);
    for (let i = 0; i < count; i++) buffer.writeFloatLE(value(), 4 * i);
    this.chunks.push(buffer);
  }
  halves(count, value) {
    const buffer = Buffer.alloc(2 * count);
    for (let i = 0; i < count; i++) buffer.writeUInt16LE(value(), 2 * i);
    this.chunks.push(buffer);
  }
  text(value) {
    this.chunks.push(Buffer.from(value, 'latin1'));
  }
  // type 0 f32, 1 f16; fill: 0 random, 1 ones, 2 zeros
  tensor(name, type, dims, fill = 0) {
    this.ints([dims.length, name.length, type, ...dims]);
    this.text(name);
    const count = dims.reduce((a, b) => a * b, 1);
    if (type === 1) {
      this.halves(count, () => (fill === 1 ? 0x3c00 : fill === 2 ? 0 : this.smallHalf()));
    } else {
      this.floats(count, () => (fill === 1 ? 1 : fill === 2 ? 0 : this.small()));
    }
  }
}

function attention(w, p) {
  const s = STATE;
  w.tensor(`${p}_ln.weight`, 0, [s], 1);
  w.tensor(`${p}_ln.bias`, 0, [s], 2);
  w.tensor(`${p}.query.weight`, 1, [s, s]);
  w.tensor(`${p}.query.bias`, 0, [s]);
  w.tensor(`${p}.key.weight`, 1, [s, s]);
  w.tensor(`${p}.value.weight`, 1, [s, s]);
  w.tensor(`${p}.value.bias`, 0, [s]);
  w.tensor(`${p}.out.weight`, 1, [s, s]);
  w.tensor(`${p}.out.bias`, 0, [s]);
}

function mlp(w, p) {
  const s = STATE;
  w.tensor(`${p}mlp_ln.weight`, 0, [s], 1);
  w.tensor(`${p}mlp_ln.bias`, 0, [s], 2);
  w.tensor(`${p}mlp.0.weight`, 1, [s, 4 * s]);
  w.tensor(`${p}mlp.0.bias`, 0, [4 * s]);
  w.tensor(`${p}mlp.2.weight`, 1, [4 * s, s]);
  w.tensor(`${p}mlp.2.bias`, 0, [s]);
}

export function makeWhisperTestModel(seed = 1) {
  const w = new Writer(seed);
  const s = STATE;
  w.ints([0x67676d6c], false);
  w.ints([VOCAB, AUDIO_CTX, s, 1, 1, TEXT_CTX, s, 1, 1, MELS, 1]);
  w.ints([MELS, 201]);
  w.floats(MELS * 201, () => (w.small() < 0 ? 0 : 0.01));
  w.ints([FILE_TOKENS]);
  for (let i = 0; i < FILE_TOKENS; i++) {
    const token = i < 256 ? String.fromCharCode(i) : `t${i}`;
    w.ints([token.length], false);
    w.text(token);
  }
  w.tensor('encoder.positional_embedding', 0, [s, AUDIO_CTX]);
  w.tensor('encoder.conv1.weight', 1, [3, MELS, s]);
  w.tensor('encoder.conv1.bias', 0, [1, s]);
  w.tensor('encoder.conv2.weight', 1, [3, s, s]);
  w.tensor('encoder.conv2.bias', 0, [1, s]);
  w.tensor('encoder.ln_post.weight', 0, [s], 1);
  w.tensor('encoder.ln_post.bias', 0, [s], 2);
  mlp(w, 'encoder.blocks.0.');
  attention(w, 'encoder.blocks.0.attn');
  w.tensor('decoder.positional_embedding', 0, [s, TEXT_CTX]);
  w.tensor('decoder.token_embedding.weight', 1, [s, VOCAB]);
  w.tensor('decoder.ln.weight', 0, [s], 1);
  w.tensor('decoder.ln.bias', 0, [s], 2);
  mlp(w, 'decoder.blocks.0.');
  attention(w, 'decoder.blocks.0.attn');
  attention(w, 'decoder.blocks.0.cross_attn');
  return Buffer.concat(w.chunks);
}
