// The page's script: draws the canvas calls, shows the view each reaction returns and sends
// what the user does. Every text comes from the catalogue (Module.texts).
(function () {
  'use strict';

  // Canvas slots, as the binding numbers them.
  const FIGURE = 0, VELOCITY = 1, DISPLACEMENT = 2;
  const canvases = [];

  function colourOf(packed) {
    return '#' + packed.toString(16).padStart(6, '0');
  }

  function setUpCanvas(slot, element, width, height, background, textColour, fontPx) {
    canvases[slot] = { element, ctx: element.getContext('2d'), width, height, background,
                       textColour, font: fontPx + 'px "Liberation Sans", Arial, sans-serif',
                       record: [], pending: null };
    sizeCanvas(canvases[slot]);
  }

  // The backing store at the device pixel ratio, so lines and text stay sharp.
  function sizeCanvas(c) {
    const ratio = window.devicePixelRatio || 1;
    c.element.style.width = c.width + 'px';
    c.element.style.height = c.height + 'px';
    c.element.width = Math.round(c.width * ratio);
    c.element.height = Math.round(c.height * ratio);
    c.ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
  }

  // Lines of one colour and width in a row go out as one path.
  function flush(c) {
    if (c.pending) {
      c.ctx.stroke();
      c.pending = null;
    }
  }
  function flushAll() {
    for (const c of canvases) {
      if (c) flush(c);
    }
  }

  Module.kavoCanvasCall = function (slot, kind, ax, ay, bx, by, radius, colour, fill, width,
                                    text, left, top, sw, sh) {
    const c = canvases[slot];
    if (!c) return;
    // The record holds the calls since the last clear, as a recording canvas gives them.
    if (kind === 0) {
      c.record = [];
    } else {
      c.record.push([kind, ax, ay, bx, by, radius, colour, fill, width, text, left, top, sw, sh]);
    }
    const ctx = c.ctx;
    const px = (x) => (x - left) / sw * c.width;
    const py = (y) => (y - top) / sh * c.height;
    if (kind === 1) {
      const key = colour * 64 + width;
      if (!c.pending || c.pending !== key) {
        flush(c);
        ctx.beginPath();
        ctx.strokeStyle = colourOf(colour);
        ctx.lineWidth = width;
        ctx.lineCap = 'square';
        c.pending = key;
      }
      ctx.moveTo(px(ax), py(ay));
      ctx.lineTo(px(bx), py(by));
      return;
    }
    flush(c);
    if (kind === 0) {
      ctx.fillStyle = c.background;
      ctx.fillRect(0, 0, c.width, c.height);
    } else if (kind === 2) {
      const x = Math.min(px(ax), px(bx)), y = Math.min(py(ay), py(by));
      const w = Math.abs(px(bx) - px(ax)), h = Math.abs(py(by) - py(ay));
      ctx.fillStyle = colourOf(fill);
      ctx.fillRect(x, y, w, h);
      ctx.strokeStyle = colourOf(colour);
      ctx.lineWidth = width;
      ctx.strokeRect(x, y, w, h);
    } else if (kind === 3) {
      const r = Math.abs(radius / sw * c.width);
      ctx.beginPath();
      ctx.arc(px(ax), py(ay), r, 0, 2 * Math.PI);
      ctx.fillStyle = colourOf(fill);
      ctx.fill();
      ctx.strokeStyle = colourOf(colour);
      ctx.lineWidth = width;
      ctx.stroke();
    } else if (kind === 4) {
      ctx.fillStyle = c.textColour;
      ctx.font = c.font;
      ctx.textBaseline = 'top';
      ctx.fillText(text, px(ax), py(ay));
    }
  };

  const $ = (id) => document.getElementById(id);
  const STORE = 'kavo.language';
  let page = null;
  let texts = null;
  let language = 2;
  let lastView = null;
  const messageQueue = [];

  // A caption's words without the blanks that leave room for a box: "m1 =   kg" -> ["m1 =", "kg"].
  function parts(id) {
    return texts[id].trim().split(/\s{2,}/);
  }
  function caption(id) {
    return texts[id].trim().replace(/\s{2,}/g, ' ');
  }
  // Only what changed is written: every write costs the page a new layout.
  function setText(id, text) {
    const element = $(id);
    if (element.textContent !== text) element.textContent = text;
  }

  function applyTexts() {
    texts = Module.texts(language);
    document.documentElement.lang = ['en', 'ca', 'es'][language];
    document.title = caption('MainWindowCaption');
    setText('heading', caption('MainWindowCaption'));
    setText('language-label', caption('InterfaceLanguageMenu'));
    setText('language-es', texts.SpanishEntry);
    setText('language-ca', texts.CatalanEntry);
    setText('language-en', texts.EnglishEntry);
    setText('data-heading', caption('DataFrame'));
    setText('instructions', caption('Instructions'));
    setText('legend-0', caption('LeftPlaneFrame'));
    setText('legend-1', caption('HorizontalPlaneFrame'));
    setText('legend-2', caption('RightPlaneFrame'));
    const masses = [['m1', 'Mass1', 'SpokenMass1'], ['m2', 'Mass2', 'SpokenMass2'],
                    ['m3', 'Mass3', 'SpokenMass3']];
    masses.forEach(([id, shown, spoken]) => {
      const [name, unit] = parts(shown);
      setText('label-' + id, name);
      setText('unit-' + id, unit);
      $(id).setAttribute('aria-label', caption(spoken));
    });
    setText('label-alpha', parts('AlphaAngle')[0]);
    $('alpha').setAttribute('aria-label', caption('SpokenLeftAngle'));
    setText('label-beta', parts('BetaAngle')[0]);
    $('beta').setAttribute('aria-label', caption('SpokenRightAngle'));
    setText('label-use-table', caption('SpokenHorizontalPlaneInUse'));
    setText('label-use-right', caption('SpokenRightPlaneInUse'));
    setText('generate', caption('GenerateMassesHint'));
    setText('calc', caption('CalcButton'));
    setText('figure-heading', caption('SpokenFigure'));
    $('figure').setAttribute('aria-label', caption('SpokenFigure'));
    setText('equations-heading', caption('EquationsFrame'));
    setText('results-heading', caption('SpokenResults'));
    setText('motion-heading', caption('MotionFrame'));
    setText('label-speed', caption('AnimationSpeed'));
    const speeds = ['SpeedHalf', 'SpeedOne', 'SpeedTwo', 'SpeedFive'];
    const speed = $('speed');
    const chosen = speed.options.length ? speed.selectedIndex : 1;
    speed.textContent = '';
    speeds.forEach((id, n) => speed.add(new Option(caption(id), String(n))));
    speed.selectedIndex = chosen;
    [['v0', 'InitialVelocity'], ['time', 'Time'], ['velocity', 'Velocity'],
     ['displacement', 'Displacement']].forEach(([id, shown]) => {
      const words = parts(shown);
      setText('label-' + id, words.slice(0, -1).join(' '));
      setText('unit-' + id, words[words.length - 1]);
    });
    $('v0').setAttribute('aria-label', caption('SpokenInitialVelocity'));
    $('time').setAttribute('aria-label', caption('SpokenTime'));
    $('time-bar').setAttribute('aria-label', caption('SpokenTimeBar'));
    $('velocity').setAttribute('aria-label', caption('SpokenVelocity'));
    $('displacement').setAttribute('aria-label', caption('SpokenDisplacement'));
    $('graph-velocity').setAttribute('aria-label', caption('SpokenVelocityGraph'));
    $('graph-displacement').setAttribute('aria-label', caption('SpokenDisplacementGraph'));
    setText('message-ok', caption('SpokenOk'));
    $('language').value = String(language);
  }

  function setValue(id, value) {
    if ($(id).value !== value) $(id).value = value;
  }

  function render(view) {
    lastView = view;
    const forces = [
      [['Force1', 'weight'], ['Force1x', 'along'], ['Force1y', 'across']],
      [['Force2', 'weight']],
      [['Force3', 'weight'], ['Force3x', 'along'], ['Force3y', 'across']]];
    const massBoxes = ['m1', 'm2', 'm3'];
    const angleBoxes = ['alpha', null, 'beta'];
    const switches = [null, 'use-table', 'use-right'];
    view.planes.forEach((plane, i) => {
      setText('forces-' + i, plane.forcesShown
          ? forces[i].map(([id, key]) => {
              const [name, unit] = parts(id);
              return name + ' ' + plane[key] + ' ' + unit;
            }).join('   ')
          : '');
      $('plane-' + i).classList.toggle('off', !plane.on);
      setValue(massBoxes[i], plane.massText);
      if (angleBoxes[i]) setValue(angleBoxes[i], plane.angleText);
      if (switches[i]) $(switches[i]).checked = plane.on;
    });
    setText('results', view.results);
    setText('accel', view.accel);
    const equations = view.equations.filter(
        (e, k) => !(k === 1 && !view.secondEquationShown) && !(k === 2 && !view.thirdEquationShown))
        .map((e) => e.trim().replace(/\s{2,}/g, ' '));
    const list = $('equations');
    if (list.dataset.shown !== equations.join('\n')) {
      list.dataset.shown = equations.join('\n');
      list.textContent = '';
      for (const e of equations) {
        const item = document.createElement('li');
        item.textContent = e;
        list.appendChild(item);
      }
    }
    setText('figure-description', view.figureDescription);
    setText('velocity-description', view.velocityGraph);
    setText('displacement-description', view.displacementGraph);
    const disabled = view.motionPanelOn ? 'false' : 'true';
    if ($('motion').getAttribute('aria-disabled') !== disabled) {
      $('motion').setAttribute('aria-disabled', disabled);
    }
    setValue('v0', view.initialVelocity);
    setValue('time', view.time);
    setValue('time-bar', String(view.timeBar));
    setValue('velocity', view.velocity);
    setValue('displacement', view.displacement);
    if ($('speed').selectedIndex !== view.speed) $('speed').selectedIndex = view.speed;
    setText('play', caption(view.playing ? 'PauseMotion' : 'PlayMotion'));
    const pressed = view.playing ? 'true' : 'false';
    if ($('play').getAttribute('aria-pressed') !== pressed) $('play').setAttribute('aria-pressed', pressed);
    setText('stop-message', view.stopMessage);
    for (const m of view.messages) messageQueue.push(m);
    showNextMessage();
    if (view.playing) scheduleFrame();
  }

  // One frame waits at a time, however many views come in meanwhile.
  let frameWaiting = false;
  function scheduleFrame() {
    if (frameWaiting) return;
    frameWaiting = true;
    requestAnimationFrame(() => {
      frameWaiting = false;
      frame();
    });
  }

  function showNextMessage() {
    const box = $('message');
    if (box.open || !messageQueue.length) return;
    const m = messageQueue.shift();
    setText('message-title', m.title);
    setText('message-text', m.text);
    box.showModal();
  }

  // Every reaction: run it, draw what it drew, show the view.
  function act(reaction) {
    const view = reaction();
    flushAll();
    if (view) render(view);
  }

  function clock() {
    return performance.now() / 1000;
  }

  function frame() {
    if (!lastView || !lastView.playing) return;
    const started = performance.now();
    const before = lastView.timeBar;
    const view = page.frame(clock());
    flushAll();
    if (view.timeBar !== before || !view.playing) {
      render(view);
    } else {
      lastView = view;
      scheduleFrame();
    }
    // A benchmark that sets window.kavoFrameTimes before the page loads gets each frame's work.
    if (window.kavoFrameTimes) window.kavoFrameTimes.push(performance.now() - started);
  }

  function wire() {
    ['m1', 'm2', 'm3'].forEach((id, plane) => {
      $(id).addEventListener('input', () => act(() => page.typeMass(plane, $(id).value)));
      $(id).addEventListener('keydown', (e) => {
        if (e.key === 'Enter') act(() => page.enterMass(plane));
      });
    });
    // (forEach: the build's script minifier mangles a destructuring for-of.)
    [['alpha', 0], ['beta', 2]].forEach(([id, plane]) => {
      $(id).addEventListener('input', () => act(() => page.typeAngle(plane, $(id).value)));
      $(id).addEventListener('change', () => act(() => page.chooseAngle(plane, $(id).value)));
    });
    $('use-table').addEventListener('change',
        () => act(() => page.switchPlane(1, $('use-table').checked)));
    $('use-right').addEventListener('change',
        () => act(() => page.switchPlane(2, $('use-right').checked)));
    $('generate').addEventListener('click', () => act(() => page.generateMasses()));
    $('calc').addEventListener('click', () => act(() => page.calculate()));
    $('v0').addEventListener('input', () => act(() => page.typeInitialVelocity($('v0').value)));
    $('time').addEventListener('input', () => act(() => page.typeTime($('time').value)));
    for (const id of ['v0', 'time']) {
      $(id).addEventListener('keydown', (e) => {
        if (e.key === 'Enter') act(() => page.updateMotion());
      });
    }
    $('time-bar').addEventListener('input',
        () => act(() => page.moveTimeBar(Number($('time-bar').value))));
    $('play').addEventListener('click', () => act(() => page.playOrPause(clock())));
    // Space anywhere in the panel except its text boxes, where it types a blank.
    $('motion').addEventListener('keydown', (e) => {
      const tag = e.target.tagName;
      if (e.key !== ' ' || tag === 'INPUT' && e.target.type === 'text' || tag === 'BUTTON' ||
          tag === 'SELECT') return;
      e.preventDefault();
      act(() => page.playOrPause(clock()));
    });
    $('speed').addEventListener('change',
        () => act(() => page.chooseSpeed($('speed').selectedIndex, clock())));
    $('language').addEventListener('change', () => {
      language = Number($('language').value);
      try { localStorage.setItem(STORE, String(language)); } catch (e) { /* file:// may refuse */ }
      applyTexts();
      act(() => page.setLanguage(language));
    });
    // OK shows the next message at once; Esc closes through the dialog's own close event.
    $('message-ok').addEventListener('click', (e) => {
      e.preventDefault();
      $('message').close();
      showNextMessage();
    });
    $('message').addEventListener('close', showNextMessage);
    let ratio = window.devicePixelRatio;
    window.addEventListener('resize', () => {
      if (window.devicePixelRatio === ratio) return;
      ratio = window.devicePixelRatio;
      for (const c of canvases) sizeCanvas(c);
      act(() => { page.redraw(); return null; });
    });
  }

  function start() {
    try {
      const kept = localStorage.getItem(STORE);
      if (kept === '0' || kept === '1' || kept === '2') language = Number(kept);
    } catch (e) { /* no storage: Spanish */ }
    const list = $('angles');
    for (let a = 10; a <= 90; a += 10) list.appendChild(new Option(String(a)));
    setUpCanvas(FIGURE, $('figure'), 302, 191, '#c0ffff', '#000000', 11);
    setUpCanvas(VELOCITY, $('graph-velocity'), 111, 79, '#edffcb', '#404040', 9);
    setUpCanvas(DISPLACEMENT, $('graph-displacement'), 111, 79, '#fff6cf', '#404040', 9);
    const seed = Number(new URLSearchParams(location.search).get('seed')) ||
                 Math.floor(Math.random() * 1e9) + 1;
    page = new Module.Page(seed, language);
    applyTexts();
    wire();
    act(() => page.view());
    document.body.dataset.ready = 'true';
  }

  // For tests and benchmarks: the calls drawn on a canvas since its last clear.
  window.kavoRecord = (slot) => canvases[slot].record.slice();

  Module.onRuntimeInitialized = start;
})();
