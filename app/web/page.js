// The page around the game: options from the address (?autoplay, ?scene=NAME, ?seed=N, ?stats: the game's cost
// per frame in the console, ?frametime=S: game time steps by S seconds a frame, ?nodraw and ?nosound: the game
// runs without drawing or without sound, as headless, ?unpaced: frames back to back, not at the repaints), the
// status line,
// the start-up time, and landscape full-screen at the first touch on a phone.
(function () {
  var query = new URLSearchParams(window.location.search);
  var args = [];
  if (query.has('autoplay')) args.push('--autoplay');
  if (query.get('scene')) args.push('--scene', query.get('scene'));
  if (query.get('seed')) args.push('--seed', query.get('seed'));
  if (query.has('stats')) args.push('--frame-stats');
  if (query.get('frametime')) args.push('--frame-time', query.get('frametime'));
  if (query.has('nodraw')) args.push('--draw-nothing');
  if (query.has('nosound')) args.push('--silent');
  if (query.has('unpaced')) args.push('--unpaced');
  var status = document.getElementById('status');
  var canvas = document.getElementById('canvas');
  window.peekshot = {
    firstFrameMs: null,
    readyMs: null,
    mainMs: null,
    // What a test may read of the running game (see app/host/BrowserProbe.cpp); it changes nothing.
    probe: function (request) {
      return JSON.parse(Module.ccall('peekshot_probe', 'string', ['string'], [JSON.stringify(request)]));
    },
  };

  // The game's log lines are gathered and written to the console once per frame, after it: a console call costs
  // tens of microseconds (more with the developer tools open), and lines come several in a frame. Errors and
  // warnings are written at once, after the lines gathered before them.
  var gathered = [];
  function writeGathered() {
    if (gathered.length === 0) return;
    console.log(gathered.join('\n'));
    gathered.length = 0;
  }
  function logLine(text) {
    if (/^(error|warning): /.test(text)) {
      writeGathered();
      if (text.charAt(0) === 'e') console.error(text);
      else console.warn(text);
      return;
    }
    gathered.push(text);
  }
  // Lines written outside the frames (start-up, a stopped loop) do not wait for one.
  setInterval(writeGathered, 200);

  window.Module = {
    arguments: args,
    canvas: canvas,
    print: logLine,
    printErr: logLine,
    postMainLoop: writeGathered,
    setStatus: function (text) { if (status && text) status.textContent = text; },
    // Start-up marks, in ms since the page began loading: the module ready (code compiled, content loaded, saves
    // read), main begun, the first frame drawn.
    onRuntimeInitialized: function () { window.peekshot.readyMs = performance.now(); },
    peekshotMainStarted: function () { window.peekshot.mainMs = performance.now(); },
    peekshotFirstFrame: function () {
      var p = window.peekshot;
      p.firstFrameMs = performance.now();
      console.log('first frame after ' + p.firstFrameMs.toFixed(0) + ' ms (module ready at ' +
                  (p.readyMs || 0).toFixed(0) + ' ms, game started at ' + (p.mainMs || 0).toFixed(0) + ' ms)');
      if (status) status.remove();
    },
  };

  // No page gestures on the game: scrolling, pinch zoom, double-tap zoom and pull-to-refresh.
  ['touchstart', 'touchmove', 'touchend', 'gesturestart', 'dblclick'].forEach(function (name) {
    canvas.addEventListener(name, function (e) { e.preventDefault(); }, { passive: false });
  });

  // On a touch screen the first touch asks for full screen and landscape; a browser may refuse either.
  var asked = false;
  canvas.addEventListener('touchend', function () {
    if (asked || !window.matchMedia('(pointer: coarse)').matches) return;
    asked = true;
    var el = document.documentElement;
    var full = el.requestFullscreen ? el.requestFullscreen({ navigationUI: 'hide' }) : null;
    Promise.resolve(full).then(function () {
      if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
    }).catch(function () {});
  });
})();
