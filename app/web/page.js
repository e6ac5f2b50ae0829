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

  window.Module = {
    arguments: args,
    canvas: canvas,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.error(text); },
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
