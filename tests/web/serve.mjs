// A static web host on 127.0.0.1 for the tests and benchmarks: SITE's files at /, and the same
// site with one data file taken away at /missing/FILE/ (the host answers 404 for data/FILE and
// its pieces, data/FILE.N.js). As common hosts do, it compresses the text types and WebAssembly
// with gzip (level 6) for a browser that accepts it; pictures and music go as they are.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';

const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
  '.png': 'image/png', '.json': 'application/json', '.mp3': 'audio/mpeg' };
const compressed = new Set(['.html', '.js', '.css', '.wasm', '.json', '.frag', '.vert', '.txt']);

export async function serveSite(site) {
  const server = http.createServer((request, response) => {
    let address = decodeURIComponent(new URL(request.url, 'http://host').pathname);
    const missing = address.match(/^\/missing\/([^/]+)\/(.*)$/);
    if (missing) address = '/' + missing[2];
    if (address.endsWith('/')) address += 'index.html';
    const file = path.join(site, path.normalize(address));
    const taken = missing && (address === `/data/${missing[1]}` || address.startsWith(`/data/${missing[1]}.`));
    const refused = !file.startsWith(site + path.sep) || taken;
    fs.readFile(file, (error, data) => {
      if (refused || error) {
        response.writeHead(404);
        response.end();
        return;
      }
      const extension = path.extname(file);
      const headers = { 'Content-Type': types[extension] || 'application/octet-stream' };
      if (compressed.has(extension) && /\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
        data = zlib.gzipSync(data, { level: 6 });
        headers['Content-Encoding'] = 'gzip';
      }
      headers['Content-Length'] = data.length;
      response.writeHead(200, headers);
      response.end(data);
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  server.url = `http://127.0.0.1:${server.address().port}/`;
  return server;
}
