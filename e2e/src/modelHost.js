// A loopback stand-in for the speech-model host: HTTPS with a certificate made for the run,
// one pinned file served in pieces, and a hold in the middle so that a test can look at the
// download while it runs. Writes the endpoints file that a test build reads.
import { execFile } from 'node:child_process';
import { createHash, randomBytes } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';
import https from 'node:https';
import { promisify } from 'node:util';

const run = promisify(execFile);
const HOST = 'models.quillmark.test';
const PATH = '/pinned/ggml-small-q5_1.bin';
const PIECE = 64 * 1024;
const PACE_MS = 25;

async function makeCertificate(profile) {
  const key = profile.file('model-host.key');
  const cert = profile.file('model-host.pem');
  await run('openssl', [
    'req',
    '-x509',
    '-newkey',
    'ec',
    '-pkeyopt',
    'ec_paramgen_curve:prime256v1',
    '-nodes',
    '-keyout',
    key,
    '-out',
    cert,
    '-days',
    '1',
    '-subj',
    `/CN=${HOST}`,
    '-addext',
    `subjectAltName=DNS:${HOST}`,
  ]);
  return { key: readFileSync(key), cert: readFileSync(cert), certFile: cert };
}

// Starts the host with `body` as the pinned file (size and digest pinned to it); `wrong`
// serves other bytes of the same length. Resolves with the endpoints file and controls.
export async function startModelHost(profile, { body = randomBytes(3 * 1024 * 1024) } = {}) {
  const { key, cert, certFile } = await makeCertificate(profile);
  let served = body;
  let gate = null;
  const requests = [];
  const server = https.createServer({ key, cert }, (request, response) => {
    requests.push(request.url);
    if (request.url !== PATH) {
      response.writeHead(404).end();
      return;
    }
    const bytes = served;
    const hold = gate;
    response.writeHead(200, {
      'content-type': 'application/octet-stream',
      'content-length': bytes.length,
    });
    let offset = 0;
    const next = async () => {
      if (hold && offset >= bytes.length / 2 && !hold.passed) {
        hold.reached = true;
        await hold.released;
        hold.passed = true;
      }
      if (offset >= bytes.length) {
        response.end();
        return;
      }
      const piece = bytes.subarray(offset, offset + PIECE);
      offset += piece.length;
      // Paced, so that the download lasts a few progress intervals.
      if (response.write(piece)) setTimeout(next, PACE_MS);
      else response.once('drain', () => setTimeout(next, PACE_MS));
    };
    void next();
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  const endpoints = profile.file('model-endpoints.json');
  writeFileSync(
    endpoints,
    JSON.stringify({
      caFile: certFile,
      connectTo: [`${HOST}:443:127.0.0.1:${port}`],
      speechModel: {
        url: `https://${HOST}${PATH}`,
        sha256: createHash('sha256').update(body).digest('hex'),
        cdnSuffix: '.cdn.quillmark.test',
        size: body.length,
      },
    }),
  );
  return {
    endpoints,
    size: body.length,
    requests,
    // The next download stops halfway until release() is called.
    hold() {
      let release;
      const released = new Promise((resolve) => (release = resolve));
      gate = { released, reached: false, passed: false };
      const current = gate;
      return {
        reached: () => current.reached,
        release: () => {
          gate = null;
          release();
        },
      };
    },
    // Serves other bytes of the pinned length (a digest mismatch), or the pinned ones again.
    serveWrongBytes(wrong) {
      served = wrong ? Buffer.alloc(body.length, 7) : body;
    },
    stop: () =>
      new Promise((resolve) => {
        server.closeAllConnections();
        server.close(resolve);
      }),
  };
}
