// How the page loads its program and data: through script elements only, which a page may add
// from a file:// address as from a web host (fetch may not read files beside a page). The
// program is demo.js, its WebAssembly inside it; each data file is cut into pieces of 768 KiB
// (the last shorter), data/PATH.N.js, each of which hands its piece to cylindricaData as base64
// text (packaging/web/assemble.cmake writes them, and files.js, their list).
(function () {
  'use strict';
  const received = new Map();  // "path piece" -> the piece's bytes

  window.cylindricaData = (path, piece, text) => {
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    received.set(`${path} ${piece}`, bytes);
  };

  // Resolves true once the script has run, false when it could not be loaded.
  const addScript = (src) => new Promise((resolve) => {
    const script = document.createElement('script');
    script.src = src;
    script.onload = () => resolve(true);
    script.onerror = () => resolve(false);
    document.body.appendChild(script);
  });

  // Every data file of files.js, all pieces at once; progress(bytes) after each piece with its
  // bytes. Resolves to [path, bytes] for each file, or null for one with a piece missing (the
  // program then names the file as it does on the desktop).
  async function loadData(files, progress) {
    return Promise.all(files.map(async ([path, bytes, pieces]) => {
      const loaded = await Promise.all(Array.from({ length: pieces }, async (_, piece) => {
        if (!(await addScript(`data/${path.split('/').map(encodeURIComponent).join('/')}.${piece}.js`))) return null;
        const data = received.get(`${path} ${piece}`);
        received.delete(`${path} ${piece}`);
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
