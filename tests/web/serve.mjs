// A static web host on 127.0.0.1 for the tests: SITE's files at /, and the same site with one
// data file taken away at /missing/FILE/ (the host answers 404 for its pieces, data/FILE.N.js).
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
  '.png': 'image/png', '.json': 'application/json' };

export async function serveSite(site) {
  const server = http.createServer((request, response) => {
    let address = decodeURIComponent(new URL(request.url, 'http://host').pathname);
    const missing = address.match(/^\/missing\/([^/]+)\/(.*)$/);
    if (missing) address = '/' + missing[2];
    if (address.endsWith('/')) address += 'index.html';
    const file = path.join(site, path.normalize(address));
    const refused = !file.startsWith(site + path.sep) || (missing && address.startsWith(`/data/${missing[1]}.`));
    fs.readFile(file, (error, data) => {
      if (refused || error) {
        response.writeHead(404);
        response.end();
        return;
      }
      response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
      response.end(data);
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  server.url = `http://127.0.0.1:${server.address().port}/`;
  return server;
}
