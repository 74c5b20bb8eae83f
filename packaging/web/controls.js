// The player's controls over the canvas (never in its picture): play/pause, the seek bar with
// the timeline's named parts, the time, mute, a link to this moment and fullscreen. They show on
// a mouse move, a tap or a key and hide after idleMs without one; a tap on the picture toggles
// them. makeControls(program) returns what page.js calls; `program` is what they ask of it:
// togglePause(), seek(beat), setMuted(muted), toggleFullscreen(), paused(). They never ask it
// for the beat: each frame drawn is told to them with beatDrawn(beat).
(function () {
  'use strict';
  const idleMs = 3000;
  const beatsPerBar = 4;      // an arrow key's step and a link's rounding
  const beatsPerSection = 32;
  const mutedKey = 'cylindrica.muted';

  window.makeControls = function (program) {
    const timeline = window.cylindricaTimeline;
    const secondsPerBeat = 60 / timeline.beatsPerMinute;
    const body = document.body;
    const [toolbar, seek, partStrip, played, handle, time, pauseButton, muteButton, linkButton, fullscreenButton, notice] =
      ['controls', 'seek', 'sections', 'played', 'handle', 'time', 'pause', 'mute', 'link', 'fullscreen', 'notice']
        .map((id) => document.getElementById(id));
    let hideTimer = 0;
    let noticeTimer = 0;
    let dragging = false;
    let shownBeat = 0;
    let muted = false;
    try {
      muted = localStorage.getItem(mutedKey) === '1';
    } catch (error) { /* no storage: not remembered */ }

    // The time of the music at `beat`, m:ss.
    const timeText = (beat) => {
      const seconds = Math.max(0, Math.floor(beat * secondsPerBeat));
      return `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, '0')}`;
    };
    const partAt = (beat) => timeline.parts.filter(([, first]) => first <= beat).pop()[0];
    const total = timeText(timeline.beats);

    // The parts, each as wide as its beats, named where the name fits.
    timeline.parts.forEach(([name, first], i) => {
      const next = i + 1 < timeline.parts.length ? timeline.parts[i + 1][1] : timeline.beats;
      const part = document.createElement('div');
      part.className = 'part';
      part.style.left = `${(100 * first) / timeline.beats}%`;
      part.style.width = `${(100 * (next - first)) / timeline.beats}%`;
      part.textContent = name;
      part.title = name;
      partStrip.appendChild(part);
    });

    function show() {
      if (body.dataset.state !== 'playing') return;
      toolbar.classList.add('shown');
      renderBeat();
      clearTimeout(hideTimer);
      hideTimer = setTimeout(hide, idleMs);
    }
    function hide() {
      clearTimeout(hideTimer);
      if (program.paused() || dragging) return;  // paused: the controls stay
      toolbar.classList.remove('shown');
    }
    const shown = () => toolbar.classList.contains('shown');

    // The seek bar and the time follow the beat drawn, but a frame writes to the page only what it
    // changes (the share played moves in steps of 0.1 %, the time once a second), and nothing
    // while the controls are hidden: show() brings them up to date. A frame then costs the page no
    // style, layout or accessibility work.
    const written = { share: '', time: '', now: '' };
    function renderBeat() {
      const share = `${Math.round((1000 * shownBeat) / timeline.beats) / 10}%`;
      if (share !== written.share) {
        played.style.width = share;
        handle.style.left = share;
        written.share = share;
      }
      const text = `${timeText(shownBeat)} / ${total} · ${partAt(shownBeat)}`;
      if (text !== written.time) {
        time.textContent = text;
        seek.setAttribute('aria-valuetext', `${timeText(shownBeat)} of ${total}, ${partAt(shownBeat)}`);
        written.time = text;
      }
      const now = String(Math.floor(shownBeat));
      if (now !== written.now) {
        seek.setAttribute('aria-valuenow', now);
        written.now = now;
      }
    }
    function showBeat(beat) {
      shownBeat = Math.min(Math.max(beat, 0), timeline.beats);
      if (shown() || dragging) renderBeat();
    }

    function seekTo(beat) {
      const target = Math.min(Math.max(beat, 0), timeline.beats);
      showBeat(target);
      program.seek(target);
    }

    function showPaused() {
      const paused = program.paused();
      body.classList.toggle('paused', paused);
      const label = paused ? 'Play (K)' : 'Pause (K)';
      pauseButton.setAttribute('aria-label', label);
      pauseButton.title = label;
      show();  // paused, they stay; playing again, they hide after idleMs
    }

    function setMuted(on) {
      muted = on;
      program.setMuted(on);
      body.classList.toggle('muted', on);
      muteButton.setAttribute('aria-pressed', String(on));
      const label = on ? 'Unmute (M)' : 'Mute (M)';
      muteButton.setAttribute('aria-label', label);
      muteButton.title = label;
      try {
        localStorage.setItem(mutedKey, on ? '1' : '0');
      } catch (error) { /* not remembered */ }
    }

    function say(text) {
      notice.textContent = text;
      notice.hidden = false;
      clearTimeout(noticeTimer);
      noticeTimer = setTimeout(() => { notice.hidden = true; }, 2 * idleMs);
    }

    // The address with start= at the beat shown, rounded to a bar (at most the last bar's).
    function momentLink() {
      const url = new URL(location.href);
      const lastBar = timeline.beats - beatsPerBar;
      url.searchParams.delete('beat');
      url.searchParams.set('start', String(Math.min(lastBar, Math.round(shownBeat / beatsPerBar) * beatsPerBar)));
      return url.href;
    }
    async function copyLink() {
      const link = momentLink();
      try {
        await navigator.clipboard.writeText(link);
        say(`Link copied: ${link}`);
      } catch (error) {
        say(`Copy this link: ${link}`);
        const range = document.createRange();
        range.selectNodeContents(notice);
        getSelection().removeAllRanges();
        getSelection().addRange(range);
      }
    }

    // The seek bar: a click or a drag seeks to the beat under the pointer.
    const beatAt = (event) => {
      const box = seek.getBoundingClientRect();
      return ((event.clientX - box.left) / box.width) * timeline.beats;
    };
    seek.addEventListener('pointerdown', (event) => {
      dragging = true;
      seek.setPointerCapture(event.pointerId);
      seekTo(beatAt(event));
      event.stopPropagation();
    });
    seek.addEventListener('pointermove', (event) => {
      if (dragging) seekTo(beatAt(event));
    });
    const endDrag = () => {
      dragging = false;
      show();
    };
    seek.addEventListener('pointerup', endDrag);
    seek.addEventListener('pointercancel', endDrag);
    // As a slider: a bar at a time, a section with Page Up and Down, Home and End.
    seek.addEventListener('keydown', (event) => {
      const steps = { ArrowRight: beatsPerBar, ArrowUp: beatsPerBar, ArrowLeft: -beatsPerBar, ArrowDown: -beatsPerBar,
        PageUp: beatsPerSection, PageDown: -beatsPerSection };
      if (event.key in steps) seekTo(shownBeat + steps[event.key]);
      else if (event.key === 'Home') seekTo(0);
      else if (event.key === 'End') seekTo(timeline.beats - beatsPerBar);
      else return;
      event.preventDefault();
      event.stopPropagation();
    });

    pauseButton.addEventListener('click', () => program.togglePause());
    muteButton.addEventListener('click', () => setMuted(!muted));
    linkButton.addEventListener('click', copyLink);
    fullscreenButton.addEventListener('click', () => program.toggleFullscreen());
    // Element fullscreen is missing on some browsers (an iPhone's): no button there.
    fullscreenButton.hidden = !(document.fullscreenEnabled || document.webkitFullscreenEnabled);
    toolbar.addEventListener('click', (event) => event.stopPropagation());
    toolbar.addEventListener('pointerdown', (event) => {
      event.stopPropagation();
      show();
    });

    // A mouse move or a key shows them; a tap on the picture shows or hides them.
    window.addEventListener('pointermove', (event) => {
      if (event.pointerType === 'mouse') show();
    });
    window.addEventListener('pointerdown', (event) => {
      if (event.pointerType !== 'mouse' && shown()) hide();
      else show();
    });
    window.addEventListener('keydown', show, true);

    seek.setAttribute('aria-valuemax', String(timeline.beats));
    renderBeat();
    body.classList.toggle('muted', muted);
    return {
      idleMs,
      muted: () => muted,
      applyMuted: () => setMuted(muted),
      toggleMute: () => setMuted(!muted),
      show,
      showPaused,
      beatDrawn(beat) {
        if (!dragging) showBeat(beat);
      },
    };
  };
})();
