// How the page loads its program and data: through script elements only, which a page may add
// from a file:// address as from a web host (fetch may not read files beside a page). The
// program is demo.js, its WebAssembly inside it; each data file is cut into parts of 768 KiB
// (the last shorter), data/PATH.N.js, each of which hands its part to cylindricaData as base64
// text (packaging/web/assemble.cmake writes them, and files.js, their list).
(function () {
  'use strict';
  const received = new Map();  // "path part" -> the part's bytes

  window.cylindricaData = (path, part, text) => {
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    received.set(`${path} ${part}`, bytes);
  };

  // Resolves true once the script has run, false when it could not be loaded.
  const addScript = (src) => new Promise((resolve) => {
    const script = document.createElement('script');
    script.src = src;
    script.onload = () => resolve(true);
    script.onerror = () => resolve(false);
    document.body.appendChild(script);
  });

  // Every data file of files.js, all parts at once; progress(bytes) after each part with its
  // bytes. Resolves to [path, bytes] for each file, or null for one with a part missing (the
  // program then names the file as it does on the desktop).
  async function loadData(files, progress) {
    return Promise.all(files.map(async ([path, bytes, parts]) => {
      const loaded = await Promise.all(Array.from({ length: parts }, async (_, part) => {
        if (!(await addScript(`data/${path.split('/').map(encodeURIComponent).join('/')}.${part}.js`))) return null;
        const data = received.get(`${path} ${part}`);
        received.delete(`${path} ${part}`);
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
      return at === bytes ? [path, whole] : null;
    }));
  }

  window.cylindricaLoad = { addScript, loadData };
})();
