// How the page loads its program and data, decided once by the page's address
// (packaging/web/assemble.cmake writes the files and files.js, their list):
//   served (http, https)  every file is fetched as it is, the captions after the rest: the
//                         WebAssembly is compiled while it downloads, the data arrive as bytes;
//   opened from the disk  the browser refuses fetch on file:// addresses but runs scripts beside
//                         the page: the WebAssembly and each data file come as scripts
//                         PATH.N.js, each of which hands one piece of 768 KiB to
//                         cylindricaData as base64 text.
// Both report progress(bytes) as bytes arrive and end with the same program and files.
(function () {
  'use strict';
  const fromDisk = location.protocol === 'file:';
  const received = new Map();  // "name piece" -> the piece's bytes

  window.cylindricaData = (name, piece, text) => {
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    received.set(`${name} ${piece}`, bytes);
  };

  // Resolves true once the script has run, false when it could not be loaded.
  const addScript = (src) => new Promise((resolve) => {
    const script = document.createElement('script');
    script.src = src;
    script.onload = () => resolve(true);
    script.onerror = () => resolve(false);
    document.body.appendChild(script);
  });

  const address = (path) => path.split('/').map(encodeURIComponent).join('/');

  // A file of `bytes` bytes from its scripts address.N.js (pieces of them); null when a piece is
  // missing or the sizes do not add up.
  async function fromScripts(address, name, bytes, pieces, progress) {
    const loaded = await Promise.all(Array.from({ length: pieces }, async (_, piece) => {
      if (!(await addScript(`${address}.${piece}.js`))) return null;
      const data = received.get(`${name} ${piece}`);
      received.delete(`${name} ${piece}`);
      if (data) progress(data.length);
      return data || null;
    }));
    if (loaded.includes(null)) return null;
    const whole = new Uint8Array(bytes);
    let at = 0;
    for (const data of loaded) {
      whole.set(data.subarray(0, Math.max(0, bytes - at)), at);
      at += data.length;
    }
    return at === bytes ? whole : null;
  }

  // The response's body as it arrives, progress(bytes) for each part (bytes as they are, after
  // the host's compression is undone).
  const counted = (response, progress) => response.body.pipeThrough(new TransformStream({
    transform(chunk, controller) {
      progress(chunk.length);
      controller.enqueue(chunk);
    },
  }));

  // A served file's bytes; null when the host does not have it.
  async function fromHost(address, progress) {
    try {
      const response = await fetch(address);
      if (!response.ok) return null;
      return new Uint8Array(await new Response(counted(response, progress)).arrayBuffer());
    } catch {
      return null;
    }
  }

  // A data file of files.js: its bytes, or null where it could not be loaded (the program then
  // names the file as it does on the desktop).
  const loadFile = ([path, bytes, pieces], progress) => (fromDisk
    ? fromScripts(`data/${address(path)}`, path, bytes, pieces, progress)
    : fromHost(`data/${address(path)}`, progress));

  // The program's start reads the captions last: they come once the other files are in, so that
  // the music, which the start reads first, does not share the line with them.
  const lastRead = (path) => path.startsWith('Texts/');

  // Every data file of files.js, in two waves: the captions after the rest. Returns
  // [path, promise] for each, in the order of files.js; each promise resolves to the file's bytes,
  // or null.
  function loadData(files, progress) {
    const first = files.filter(([path]) => !lastRead(path)).map((file) => [file[0], loadFile(file, progress)]);
    const firstIn = Promise.all(first.map(([, loaded]) => loaded));
    const last = files.filter(([path]) => lastRead(path))
      .map((file) => [file[0], firstIn.then(() => loadFile(file, progress))]);
    const loading = new Map([...first, ...last]);
    return files.map(([path]) => [path, loading.get(path)]);
  }

  // The program's WebAssembly, compiled: while it downloads where the page is served (whatever
  // type the host gives it), from its scripts from the disk. Rejects with what went wrong.
  async function compileProgram([name, bytes, pieces], progress) {
    if (fromDisk) {
      const data = await fromScripts(address(name), name, bytes, pieces, progress);
      if (!data) throw new Error(`${name} could not be loaded from this address.`);
      return WebAssembly.compile(data);
    }
    const response = await fetch(address(name));
    if (!response.ok) throw new Error(`${name} could not be loaded from this address (${response.status}).`);
    const streamed = new Response(counted(response, progress), { headers: { 'Content-Type': 'application/wasm' } });
    return WebAssembly.compileStreaming(streamed);
  }

  // Resolves whether the page can draw with WebGL 2. The first WebGL context of a page stalls
  // its thread while the browser sets up its GPU side (a fifth of a second on a software
  // renderer): a worker makes one first on an OffscreenCanvas, so that the page's thread goes on
  // meanwhile, and the page's own test context (and the program's later) then come at once. The
  // test stays the page's: a browser may let a worker draw where it does not let the page. Where no
  // worker can (no OffscreenCanvas, a page from the disk that refuses the worker) the page tests
  // at once and waits.
  function checkWebgl2() {
    const here = () => document.createElement('canvas').getContext('webgl2') !== null;
    return new Promise((resolve) => {
      let worker;
      try {
        const source = "if (typeof OffscreenCanvas !== 'undefined') new OffscreenCanvas(1, 1).getContext('webgl2');" +
          'postMessage(0);';
        worker = new Worker(URL.createObjectURL(new Blob([source], { type: 'text/javascript' })));
      } catch {
        resolve(here());
        return;
      }
      const done = (event) => {
        event.preventDefault?.();
        worker.terminate();
        resolve(here());
      };
      worker.onmessage = done;
      worker.onerror = done;
    });
  }

  window.cylindricaLoad = { addScript, loadData, compileProgram, checkWebgl2 };
})();
